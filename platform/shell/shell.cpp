#include "platform/shell/shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <unistd.h>
#include <pwd.h>

namespace shell {

namespace {
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

QString env(const char *name)
{
    return qEnvironmentVariable(name).trimmed();
}

QString loginName()
{
    const QString user = env("USER");
    if (!user.isEmpty())
        return user;
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QStringLiteral("usuario");
}
} // namespace

QString computerName()
{
    const QString name = env("COMPUTERNAME");
    return name.isEmpty() ? QSysInfo::machineHostName() : name;
}

QString userName()
{
    const QString name = env("USERNAME");
    return name.isEmpty() ? loginName() : name;
}

QString tempFolder()
{
    for (const char *var : {"TEMP", "TMP"}) {
        const QString folder = env(var);
        if (!folder.isEmpty())
            return folder;
    }
    const QString folder = QDir::tempPath() + QStringLiteral("/kq-") + loginName();
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

QString programFolder()
{
    const QString &override = programFolderOverride();
    if (!override.isEmpty())
        return override;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    programFolderOverride() = folder;
}

QString userDataFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/contactos");
    QDir().mkpath(folder);
    return folder;
}

QString writableProgramFolder()
{
    const QString folder = programFolder();
    const QFileInfo info(folder);
    if (info.isDir() && info.isWritable())
        return folder;
    return userDataFolder();
}

} // namespace shell
