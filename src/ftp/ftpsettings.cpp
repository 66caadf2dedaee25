#include "ftp/ftpsettings.h"

#include "platform/protect/protect.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString Organizacion = QStringLiteral("SWFTPCliente");

QString carpetaClave()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(Organizacion);
}

} // namespace

FtpSettings FtpSettings::load()
{
    QSettings store(Organizacion, Organizacion);
    store.beginGroup(QStringLiteral("Settings"));
    FtpSettings s;
    s.server = store.value(QStringLiteral("Server")).toString();
    s.user = store.value(QStringLiteral("User")).toString();
    const QString guardada = store.value(QStringLiteral("Password")).toString();
    s.passwordWasPlain = !guardada.isEmpty() && !protect::isProtected(guardada);
    bool ok = false;
    s.password = protect::recall(guardada, carpetaClave(), Organizacion, s.user, &ok);
    return s;
}

bool FtpSettings::save() const
{
    const QString sellada = password.isEmpty() ? QString()
                                               : protect::keep(password, carpetaClave(),
                                                               Organizacion, user);
    if (!password.isEmpty() && sellada.isEmpty())
        return false;
    QSettings store(Organizacion, Organizacion);
    store.beginGroup(QStringLiteral("Settings"));
    store.setValue(QStringLiteral("Server"), server);
    store.setValue(QStringLiteral("User"), user);
    store.setValue(QStringLiteral("Password"), sellada);
    store.sync();
    return store.status() == QSettings::NoError;
}
