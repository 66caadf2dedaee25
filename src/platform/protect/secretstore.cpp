#include "platform/protect/secretstore.h"

#include <libsecret/secret.h>

namespace protect::secretstore {

namespace {

const SecretSchema *schema()
{
    static const SecretSchema s = {
        "ar.kq.Secret",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    return &s;
}

bool failed(GError *error)
{
    if (!error)
        return false;
    g_error_free(error);
    return true;
}

} // namespace

bool available()
{
    // Without a bus address libsecret would try to autolaunch one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr,
                                                     &error);
    if (failed(error) || !service)
        return false;
    g_object_unref(service);
    return true;
}

bool store(const QString &service, const QString &account, const QString &secret)
{
    if (!available())
        return false;
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    const QByteArray label = QByteArray(s + ' ' + a);
    GError *error = nullptr;
    const gboolean ok = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.toUtf8().constData(),
        nullptr, &error, "service", s.constData(), "account", a.constData(), nullptr);
    return !failed(error) && ok;
}

std::optional<QString> lookup(const QString &service, const QString &account)
{
    if (!available())
        return std::nullopt;
    GError *error = nullptr;
    gchar *found = secret_password_lookup_sync(schema(), nullptr, &error, "service",
                                               service.toUtf8().constData(), "account",
                                               account.toUtf8().constData(), nullptr);
    if (failed(error) || !found)
        return std::nullopt;
    const QString secret = QString::fromUtf8(found);
    secret_password_free(found);
    return secret;
}

bool remove(const QString &service, const QString &account)
{
    if (!available())
        return false;
    GError *error = nullptr;
    const gboolean ok = secret_password_clear_sync(schema(), nullptr, &error, "service",
                                                   service.toUtf8().constData(), "account",
                                                   account.toUtf8().constData(), nullptr);
    return !failed(error) && ok;
}

} // namespace protect::secretstore
