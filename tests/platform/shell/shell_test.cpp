/*
 * Checks where the shell functions get the machine and user names and the temporary and program
 * folders. Each answer comes from a list of sources tried in order, so the tests set or clear
 * environment variables through ScopedEnv objects and watch the next source take over. The
 * variables belong to the whole process, which is why each change is tied to a scope.
 */
#include "platform/shell/shell.h"

#include "tests/support/printers.h"
#include "tests/support/programfolder.h"
#include "tests/support/scopedenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace shell;

namespace {
// The name from the system's user database, or empty when the user has no entry there.
QString login()
{
    const passwd *pw = getpwuid(getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

// Keeps the permission bits only: a folder's 040700 gives 0700. A failed stat gives -1, which
// matches no mode.
int modeOf(const QString &folder)
{
    struct stat info;
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 ? info.st_mode & 0777 : -1;
}
} // namespace

// The user name is looked for in USERNAME, then USER, then the user database; the computer name in
// COMPUTERNAME, then the host name.
TEST(Shell, NamesComeFromTheWindowsVariablesFirst)
{
    {
        const ScopedEnv computer("COMPUTERNAME", "PUESTO-07");
        const ScopedEnv user("USERNAME", "ana.lópez");
        EXPECT_EQ(computerName(), QStringLiteral("PUESTO-07"));
        EXPECT_EQ(userName(), QStringLiteral("ana.lópez")); // letter case left to callers
    }
    const ScopedEnv computer("COMPUTERNAME", QByteArray());
    const ScopedEnv windowsUser("USERNAME", QByteArray());
    EXPECT_EQ(computerName(), QSysInfo::machineHostName());
    {
        const ScopedEnv user("USER", "jperez");
        EXPECT_EQ(userName(), QStringLiteral("jperez"));
    }
    const ScopedEnv user("USER", QByteArray());
    EXPECT_EQ(userName(), login());
}

TEST(Shell, TempFolderPrefersTempThenTmp)
{
    const ScopedEnv temp("TEMP", "/var/tmp/uno");
    const ScopedEnv tmp("TMP", "/var/tmp/dos");
    EXPECT_EQ(tempFolder(), QStringLiteral("/var/tmp/uno"));
    // Hides the value set above while TMP stays, so the second choice shows.
    const ScopedEnv noTemp("TEMP", QByteArray());
    EXPECT_EQ(tempFolder(), QStringLiteral("/var/tmp/dos"));
}

namespace {
// No TEMP or TMP; the shared temporary folder and the user's data folder are fresh ones.
class PrivateTemp : public ::testing::Test
{
protected:
    // Both folders must stay declared before the variables below: members are built in this order,
    // and tmpdir and xdgData read these paths.
    QTemporaryDir shared;
    QTemporaryDir data;
    const ScopedEnv temp{"TEMP", QByteArray()};
    const ScopedEnv tmp{"TMP", QByteArray()};
    const ScopedEnv tmpdir{"TMPDIR", shared.path().toUtf8()};
    const ScopedEnv xdgData{"XDG_DATA_HOME", data.path().toUtf8()};
    const ScopedEnv user{"USER", "ana"};
};
} // namespace

TEST_F(PrivateTemp, MadeInTheSharedFolderWithMode0700)
{
    const QString folder = tempFolder();
    // The folder's name is "kq-" and the user's name, here the "ana" of USER.
    EXPECT_EQ(folder, shared.filePath(QStringLiteral("kq-ana")));
    EXPECT_EQ(modeOf(folder), 0700);

    // Loosened by someone: made private again.
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(tempFolder(), folder);
    EXPECT_EQ(modeOf(folder), 0700);
}

// With a link already under the expected name, the folder must be made below the user's data
// folder instead, still with mode 0700.
TEST_F(PrivateTemp, APlantedLinkIsNotFollowed)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), shared.filePath(QStringLiteral("kq-ana"))));

    const QString folder = tempFolder();
    EXPECT_TRUE(folder.startsWith(data.path())) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(modeOf(folder), 0700);
}

TEST(Shell, ProgramFolderCanBeSetAndFallsBackWhenNotWritable)
{
    QTemporaryDir data;
    const ScopedEnv xdgData("XDG_DATA_HOME", data.path().toUtf8());
    {
        const TempProgramFolder folder;
        EXPECT_EQ(programFolder(), folder.path());
        EXPECT_EQ(writableProgramFolder(), folder.path());
        // This subfolder is never created, so it cannot be written to and the user's data folder
        // is used.
        setProgramFolder(folder.filePath(QStringLiteral("borrada")));
        EXPECT_EQ(writableProgramFolder(), userDataFolder());
        EXPECT_TRUE(userDataFolder().startsWith(data.path()));
        EXPECT_TRUE(QFileInfo(userDataFolder()).isDir());
    }
    // Once the TempProgramFolder is gone, the folder set by hand no longer counts either.
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
}
