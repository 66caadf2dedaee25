/*
 * Answers where the program runs and where it may keep files. Environment variables come first for
 * the names and the temporary folder, with the system's own answer as fallback. The program folder
 * can be overridden through setProgramFolder, and the lookups that start from programFolder follow
 * that override.
 */
#include "platform/shell/shell.h"

#include "platform/text/findfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>
#include <pwd.h>

namespace shell {

namespace {
// One string shared by programFolder and setProgramFolder, without a lock; while it is empty the
// executable's folder is used.
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

// Trimmed, so a variable holding only blanks counts as unset.
QString env(const char *name)
{
    return qEnvironmentVariable(name).trimmed();
}

// Creates `folder` with mode 0700 when missing. True when it is a real folder (not a link) of
// ours that nobody else can enter.
bool isPrivateFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info;
    // The result of mkdir is not needed, since an existing folder is fine and this test decides.
    // lstat does not follow links, so a link under that name fails S_ISDIR.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::getuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(path.constData(), 0700) == 0;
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
    // A folder named by the environment is returned as given, neither created nor checked.
    for (const char *var : {"TEMP", "TMP"}) {
        const QString folder = env(var);
        if (!folder.isEmpty())
            return folder;
    }
    const QString shared = QDir::tempPath() + QStringLiteral("/kq-") + loginName();
    if (isPrivateFolder(shared))
        return shared;
    // Someone else holds that name in the shared folder: keep to the user's own files.
    const QString own = userDataFolder() + QStringLiteral("/tmp");
    // Called to create the folder. mkdir makes one level only, and userDataFolder has already
    // asked for the parent.
    isPrivateFolder(own);
    return own;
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

// A bare name is looked up in the program folder; one with a slash or backslash is resolved as a
// path of its own.
QString programFile(const QString &name)
{
    if (!name.contains(u'/') && !name.contains(u'\\'))
        return text::findFileNoCase(programFolder(), name);
    return text::resolvePathNoCase(name);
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
