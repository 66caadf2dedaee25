#include "platform/protect/protect.h"

#include "platform/protect/secretstore.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace protect {

namespace {

const QString Prefix = QStringLiteral("KQP1:");
const QString KeptMarker = QStringLiteral("KQS1:");
const QString KeyFile = QStringLiteral("clave.key");
constexpr int KeySize = 32;
constexpr int IvSize = 12;
constexpr int TagSize = 16;

using Cipher = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray readKey(const QString &folder)
{
    QFile file(QDir(folder).filePath(KeyFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = file.readAll();
    return key.size() == KeySize ? key : QByteArray();
}

QByteArray makeKey(const QString &folder)
{
    QByteArray key = readKey(folder);
    if (!key.isEmpty())
        return key;
    if (!QDir().mkpath(folder))
        return {};
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    key.resize(KeySize);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeySize) != 1)
        return {};
    QSaveFile file(QDir(folder).filePath(KeyFile));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (file.write(key) != KeySize || !file.commit())
        return {};
    return key;
}

const unsigned char *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

unsigned char *bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

} // namespace

bool isSealed(const QString &stored)
{
    return stored.startsWith(Prefix);
}

QString seal(const QString &plain, const QString &keyFolder)
{
    const QByteArray key = makeKey(keyFolder);
    if (key.isEmpty())
        return {};
    const QByteArray data = plain.toUtf8();
    QByteArray iv(IvSize, '\0');
    if (RAND_bytes(bytes(iv), IvSize) != 1)
        return {};
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(data.size() + TagSize, '\0');
    int len = 0;
    int total = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(iv)) != 1
        || EVP_EncryptUpdate(ctx.get(), bytes(out), &len, bytes(data), int(data.size())) != 1)
        return {};
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), bytes(out) + total, &len) != 1)
        return {};
    total += len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize, bytes(out) + total) != 1)
        return {};
    out.resize(total + TagSize);
    return Prefix + QString::fromLatin1(QByteArray(iv + out).toBase64());
}

QString unseal(const QString &stored, const QString &keyFolder, bool *ok)
{
    if (ok)
        *ok = false;
    if (!isSealed(stored)) {
        if (ok)
            *ok = true;
        return stored;
    }
    const QByteArray key = readKey(keyFolder);
    QByteArray raw = QByteArray::fromBase64(stored.mid(Prefix.size()).toLatin1());
    if (key.isEmpty() || raw.size() < IvSize + TagSize)
        return {};
    const QByteArray iv = raw.left(IvSize);
    QByteArray tag = raw.right(TagSize);
    const QByteArray data = raw.mid(IvSize, raw.size() - IvSize - TagSize);
    Cipher ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(data.size() + 1, '\0');
    int len = 0;
    int total = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(iv)) != 1
        || EVP_DecryptUpdate(ctx.get(), bytes(out), &len, bytes(data), int(data.size())) != 1)
        return {};
    total = len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, bytes(tag)) != 1
        || EVP_DecryptFinal_ex(ctx.get(), bytes(out) + total, &len) != 1)
        return {};
    total += len;
    out.resize(total);
    if (ok)
        *ok = true;
    return QString::fromUtf8(out);
}

QString keep(const QString &plain, const QString &keyFolder, const QString &service,
             const QString &account)
{
    if (secretstore::store(service, account, plain))
        return KeptMarker;
    return seal(plain, keyFolder);
}

QString recall(const QString &stored, const QString &keyFolder, const QString &service,
               const QString &account, bool *ok)
{
    if (!stored.startsWith(KeptMarker))
        return unseal(stored, keyFolder, ok);
    const std::optional<QString> secret = secretstore::lookup(service, account);
    if (ok)
        *ok = secret.has_value();
    return secret.value_or(QString());
}

bool isProtected(const QString &stored)
{
    return isSealed(stored) || stored.startsWith(KeptMarker);
}

} // namespace protect
