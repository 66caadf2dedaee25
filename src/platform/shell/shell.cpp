/*
 * Works out the names the program runs under and the folders it may read and write. The names, the
 * temporary folder and the program folder try an environment variable or an override first and
 * then fall back to the system. Lookups of data files take the per-user copy before the program
 * folder's, and writes move to the per-user folder when the program folder refuses them, so a
 * later lookup finds what was written there.
 */
#include "platform/shell/shell.h"

#include "platform/text/findfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QStandardPaths>

#include <fcntl.h>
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

// A variable holding only blanks counts as unset, since callers test the trimmed value for empty.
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
    // lstat does not follow a link, so a link to a folder fails S_ISDIR; the owner test refuses a
    // folder another user made first.
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode)
        || info.st_uid != ::getuid())
        return false;
    // Mode 0755 & 077 leaves 055, so chmod takes the group and others bits away; 0700 leaves 0 and
    // needs no change.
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
    if (QFileInfo(folder).isDir() && canWrite(folder))
        return folder;
    return userDataFolder();
}

// Creating a file in a folder takes the execute (search) permission as well as write, so a folder
// is asked for both. A path that does not exist gives false.
bool canWrite(const QString &path)
{
    // The effective user decides what a write may do, not the real one QFileInfo asks about.
    const int mode = QFileInfo(path).isDir() ? W_OK | X_OK : W_OK;
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

QString programDataFile(const QString &name)
{
    const QString own = text::findFileNoCase(userDataFolder(), name);
    if (QFileInfo(own).isFile())
        return own;
    return text::findFileNoCase(programFolder(), name);
}

QString writableProgramDataFile(const QString &name)
{
    const QString file = programDataFile(name);
    const QFileInfo info(file);
    // An existing file must be writable as well as its folder; for a missing one the folder alone
    // decides.
    if (canWrite(info.absolutePath()) && (!info.exists() || canWrite(file)))
        return file;
    const QString own = QDir(userDataFolder()).filePath(info.fileName());
    // QFile::copy does not overwrite, so a per-user file already there keeps its content.
    if (info.isFile())
        QFile::copy(file, own);
    return own;
}

} // namespace shell
