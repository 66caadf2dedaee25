/*
 * Starts programs through QProcess, either detached with only the process id returned, or watched
 * until they end. The watched run starts the child, closes its input, then alternates short waits
 * with event-loop turns until the child has ended or its time is up. Output is collected before
 * the outcome is decided, so a stopped or crashed run still carries what it wrote.
 */
#include "platform/shell/process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <signal.h>
#include <unistd.h>

namespace shell {

namespace {
// How long the wait blocks between two turns of the event loop.
constexpr int PollMs = 20;
} // namespace

qint64 startProgram(const QString &program, const QStringList &arguments, int windowStyle,
                    const QString &workingFolder, QString *error)
{
    Q_UNUSED(windowStyle)
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        if (error)
            *error = process.errorString();
        return 0;
    }
    return pid;
}

RunResult runProgram(const QString &program, const QStringList &arguments, int timeoutMs,
                     int windowStyle, const QString &workingFolder)
{
    Q_UNUSED(windowStyle)
    RunResult result;
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    // Its own process group, so that a time-out can stop what it started and nothing else.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(program, arguments);
    // A failed start leaves outcome at NotStarted and exitCode at -1.
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString();
        return result;
    }
    process.closeWriteChannel();
    // The child made itself leader of a new group before it ran the program, so its process id is
    // also the group's id.
    const pid_t group = pid_t(process.processId());

    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(PollMs)) {
        QCoreApplication::processEvents();
        // A limit of 0 expires at the first check, after one wait of up to PollMs. The state is
        // read again because the child may have ended during processEvents.
        if (timeoutMs >= 0 && clock.hasExpired(timeoutMs)
            && process.state() != QProcess::NotRunning) {
            if (group > 1) // never 0: that would be our own group
                ::kill(-group, SIGKILL);
            process.kill(); // also when it left the group
            process.waitForFinished(-1);
            result.outcome = RunResult::TimedOut;
            result.error = QStringLiteral("Tiempo de espera agotado");
        }
    }

    result.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    if (result.outcome == RunResult::TimedOut)
        return result;
    if (process.exitStatus() == QProcess::CrashExit) {
        result.outcome = RunResult::Crashed;
        result.error = process.errorString();
        return result;
    }
    result.outcome = RunResult::Exited;
    result.exitCode = process.exitCode();
    return result;
}

} // namespace shell
