/*
 * Runs real /bin/sh scripts through the two ways of starting a program. startProgram returns a
 * process id at once, or 0 on failure, so its tests poll for files the script writes. runProgram
 * waits and returns a RunResult that tells a normal exit from a crash, a time-out and a program
 * that never started.
 */
#include "platform/shell/process.h"

#include "tests/support/printers.h"
#include "scripts.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>

using namespace shell;

namespace {
class Process : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

// The family's parameter string: one argument, leading blank and all.
const QString Parameters = QStringLiteral(
    " ; @server=SRV01; @dbname=GESTIÓN; @usuario=ANA; @Password=; @ParametroAdicional=A B;"
    " vorn@ ; @UsuarioLogeado = ; @Caja=;");
} // namespace

// The second argument holds what a shell would expand or split, so it arrives unchanged only if no
// shell comes between.
TEST_F(Process, StartsDetachedWithArgumentsAsGiven)
{
    const QString program = scripts::argumentRecorder(dir.path(), path("args.txt"));
    QString error;
    const qint64 pid = startProgram(program, {Parameters, QStringLiteral("$HOME \"x\" *")},
                                    MinimizedNoFocus, QString(), &error);
    EXPECT_GT(pid, 0) << error.toStdString();
    // The recorder renames its finished file into place, so once the file exists it is complete.
    ASSERT_TRUE(scripts::waitFor([&] { return QFile::exists(path("args.txt")); }));
    EXPECT_EQ(scripts::lines(path("args.txt")),
              QStringList({u'[' + Parameters + u']', QStringLiteral("[$HOME \"x\" *]")}));
}

TEST_F(Process, StartsInTheWorkingFolder)
{
    const QString program = scripts::write(dir.path(), QStringLiteral("pwd.sh"),
                                           "pwd > '" + path("pwd.txt").toUtf8() + "'\n");
    QDir(dir.path()).mkdir(QStringLiteral("trabajo"));
    EXPECT_GT(startProgram(program, {}, NormalFocus, path("trabajo")), 0);
    // Waits for content, not for the file: the shell creates pwd.txt empty before pwd writes to
    // it.
    ASSERT_TRUE(scripts::waitFor([&] { return !scripts::lines(path("pwd.txt")).isEmpty(); }));
    EXPECT_EQ(scripts::lines(path("pwd.txt")), QStringList{path("trabajo")});
}

// Each function has its own sign of failure, 0 or NotStarted, and both fill in an error text.
TEST_F(Process, MissingProgramDoesNotStart)
{
    QString error;
    EXPECT_EQ(startProgram(path("none.exe"), {}, NormalFocus, QString(), &error), 0);
    EXPECT_FALSE(error.isEmpty());

    const RunResult result = runProgram(path("none.exe"));
    EXPECT_EQ(result.outcome, RunResult::NotStarted);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(result.exited());
}

TEST_F(Process, WaitsForTheExitCodeAndOutput)
{
    // The read meets end of file at once when stdin is closed, so "leyó" is not printed; with
    // stdin open it would hang until the 10000 ms limit.
    const QString program = scripts::write(
        dir.path(), QStringLiteral("code.sh"),
        "printf '[%s]\\n' \"$@\"\necho 'mal' >&2\nread line && echo leyó\nexit 3\n");
    const RunResult result = runProgram(program, {Parameters}, 10000, Hidden);
    EXPECT_EQ(result.outcome, RunResult::Exited);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.output, u'[' + Parameters + QStringLiteral("]\n")); // stdin was closed
    EXPECT_EQ(result.errorOutput, QStringLiteral("mal\n"));
}

TEST_F(Process, LetsEventsRunWhileWaiting)
{
    const QString program = scripts::write(dir.path(), QStringLiteral("nap.sh"), "sleep 0.3\n");
    bool fired = false;
    // A zero timer fires only when events are processed, and nothing but runProgram can do that
    // before the check.
    QTimer::singleShot(0, [&] { fired = true; });
    EXPECT_EQ(runProgram(program, {}, -1).exitCode, 0);
    EXPECT_TRUE(fired);
}

// The script kills itself with signal 9, so there is no exit code to trust and exited() must be
// false.
TEST_F(Process, CrashIsNoExit)
{
    const QString program = scripts::write(dir.path(), QStringLiteral("crash.sh"),
                                           "kill -9 $$\n");
    const RunResult result = runProgram(program, {}, 10000);
    EXPECT_EQ(result.outcome, RunResult::Crashed);
    EXPECT_FALSE(result.exited());
}

TEST_F(Process, TimeOutKillsTheProgramAndItsChildrenOnly)
{
    // The script starts a child, notes both ids and waits for the child.
    const QString program = scripts::write(
        dir.path(), QStringLiteral("slow.sh"),
        "sleep 60 &\necho $$ $! > '" + path("pids.txt").toUtf8() + "'\nwait\n");
    QProcess bystander; // same kind of program, not ours to stop
    bystander.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(bystander.waitForStarted());

    QElapsedTimer clock;
    clock.start();
    const RunResult result = runProgram(program, {}, 300);
    // Far below the child's 60 s, so runProgram cannot have waited for the child to end.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(result.outcome, RunResult::TimedOut);
    EXPECT_FALSE(result.exited());

    // With no file, value(0) is empty and splits into one part, so the size check fails cleanly.
    const QStringList pids = scripts::lines(path("pids.txt")).value(0).split(u' ');
    ASSERT_EQ(pids.size(), 2);
    // Polled, since a killed process may take a moment to disappear.
    for (const QString &pid : pids)
        EXPECT_TRUE(scripts::waitFor([&] { return !scripts::isAlive(pid.toLongLong()); }))
            << "process " << pid.toStdString() << " survived";
    EXPECT_TRUE(scripts::isAlive(bystander.processId()));
    // Ended by hand so that the 60 s sleep does not outlive the test.
    bystander.kill();
    bystander.waitForFinished();
}
