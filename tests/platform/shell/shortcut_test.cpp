/*
 * Checks the .desktop launchers that createShortcut writes, both as text and by having one
 * launched. The desktop folder is a process-wide setting, which the fixture points into a
 * temporary folder before each test and clears afterwards. The last test clears it itself, to see
 * which folder is found without it.
 */
#include "platform/shell/shortcut.h"

#include "tests/support/printers.h"
#include "tests/support/scopedenv.h"
#include "scripts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell;

namespace {

class DesktopShortcut : public ::testing::Test
{
protected:
    // Only names the folder and does not create it, so the first createShortcut has to make it.
    void SetUp() override { setDesktopFolder(desktop()); }
    // An empty value brings back the normal search; without it, later tests would get a deleted
    // folder.
    void TearDown() override { setDesktopFolder({}); }

    QString desktop() const { return dir.filePath(QStringLiteral("Escritorio")); }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

// The least a launcher needs, for tests where creating it is expected to fail.
Shortcut plainShortcut()
{
    Shortcut shortcut;
    shortcut.name = QStringLiteral("Contactos");
    shortcut.target = QStringLiteral("/usr/bin/true");
    return shortcut;
}

// Blank lines are dropped, so the comparisons do not see them.
QStringList entryLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// Compares the whole file, order included. The argument text is one quoted argument in Exec,
// however many blanks it holds, and the target need not exist.
TEST_F(DesktopShortcut, WritesALauncherWithEveryPart)
{
    Shortcut shortcut;
    shortcut.name = QStringLiteral("Contactos Año");
    shortcut.target = path("bin/contactos");
    shortcut.arguments = QStringLiteral(" ; @server=SRV01; @dbname=GESTION; @usuario=ANA;");
    shortcut.workingFolder = path("bin");
    shortcut.icon = path("bin/contactos.png");
    QString error;
    ASSERT_TRUE(createShortcut(shortcut, &error)) << error.toStdString();

    const QString file = desktop() + QStringLiteral("/Contactos Año.desktop");
    EXPECT_EQ(shortcutPath(shortcut.name), file);
    EXPECT_EQ(entryLines(file), QStringList({
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Version=1.0"),
        QStringLiteral("Name=Contactos Año"),
        QStringLiteral("Exec=\"") + shortcut.target + QStringLiteral("\" \"") + shortcut.arguments
            + u'"',
        QStringLiteral("Path=") + shortcut.workingFolder,
        QStringLiteral("Icon=") + shortcut.icon,
        QStringLiteral("Terminal=false"),
    }));
    EXPECT_TRUE(QFileInfo(file).isExecutable());
}

// The text mixes characters that Exec treats specially: backslash, quotes, $, backtick, and %,
// which starts a field code. They must be escaped when written so that the reader gives back the
// same single argument.
TEST_F(DesktopShortcut, DesktopStartsTheTargetWithTheExactArguments)
{
    const QString record = path("args.txt");
    Shortcut shortcut;
    shortcut.name = QStringLiteral("Prueba");
    shortcut.target = scripts::argumentRecorder(dir.path(), record);
    shortcut.arguments = QStringLiteral(
        " ; @server=SRV\\01; @dbname=\"GES TION\"; @usuario=$USER `x` 100%; vorn@ ;");
    ASSERT_TRUE(createShortcut(shortcut));

    // GLib's own reader of launchers runs it, as a desktop would.
    const int code = QProcess::execute(QStringLiteral("gio"),
                                       {QStringLiteral("launch"), shortcutPath(shortcut.name)});
    ASSERT_EQ(code, 0) << "gio (libglib2.0-bin) is needed";
    // Launching does not wait for the program, so a code of 0 does not mean the record is there
    // yet.
    ASSERT_TRUE(scripts::waitFor([&] { return QFile::exists(record); }));
    EXPECT_EQ(scripts::lines(record), QStringList{u'[' + shortcut.arguments + u']'});
}

TEST_F(DesktopShortcut, NeverReplacesAnExistingOne)
{
    // This test puts a file there before any createShortcut call, so it has to make the folder
    // itself.
    QDir().mkpath(desktop());
    QFile existing(shortcutPath(QStringLiteral("Contactos")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mío");
    existing.close();

    QString error;
    EXPECT_FALSE(createShortcut(plainShortcut(), &error));
    EXPECT_FALSE(error.isEmpty());
    // The old content must survive, not just the file.
    EXPECT_EQ(entryLines(existing.fileName()), QStringList{QStringLiteral("mío")});
}

TEST_F(DesktopShortcut, FailureSaysWhy)
{
    // No folder can be made under /proc, so this fails even for root.
    setDesktopFolder(QStringLiteral("/proc/no-desktop-here"));
    QString error;
    EXPECT_FALSE(createShortcut(plainShortcut(), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The order is the folder set by the program, then XDG_DESKTOP_DIR, then user-dirs.dirs, then
// Desktop in the home folder.
TEST_F(DesktopShortcut, DesktopFolderFollowsTheUsersSettings)
{
    // Undoes SetUp, whose folder would win over all the other sources.
    setDesktopFolder({});
    const QString home = path("home");
    const QString config = path("config");
    QDir().mkpath(config);
    const ScopedEnv homeEnv("HOME", home.toUtf8());
    const ScopedEnv configEnv("XDG_CONFIG_HOME", config.toUtf8());
    {
        const ScopedEnv desktopEnv("XDG_DESKTOP_DIR", QByteArray());
        EXPECT_EQ(desktopFolder(), home + QStringLiteral("/Desktop"));

        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n");
        dirs.close();
        // Same process, new answer: the file is read on each call, and $HOME in it is replaced.
        EXPECT_EQ(desktopFolder(), home + QStringLiteral("/Escritorio"));
    }
    {
        // user-dirs.dirs still names Escritorio here, so this shows that the variable wins over
        // it.
        const ScopedEnv desktopEnv("XDG_DESKTOP_DIR", path("otro").toUtf8());
        EXPECT_EQ(desktopFolder(), path("otro"));
        setDesktopFolder(path("pruebas"));
        EXPECT_EQ(desktopFolder(), path("pruebas"));
    }
}
