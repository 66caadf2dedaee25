#pragma once

#include <QString>
#include <QStringList>

// Starting other programs.
namespace shell {

// Windows window-style codes of a started program. Linux has no counterpart for any of them
// (a program places its own windows), so they are accepted and ignored.
enum WindowStyle {
    Hidden = 0,
    NormalFocus = 1,
    MinimizedFocus = 2,
    MaximizedFocus = 3,
    NormalNoFocus = 4,
    MinimizedNoFocus = 6,
};

struct RunResult
{
    enum Outcome { NotStarted, Exited, Crashed, TimedOut };

    Outcome outcome = NotStarted;
    int exitCode = -1; // meaningful when Exited
    QString output;      // what it wrote to its standard output
    QString errorOutput; // and to its standard error
    QString error;     // why it did not start, crashed or was stopped

    bool exited() const { return outcome == Exited; }
};

// Starts `program` with `arguments` (each handed over exactly, none split at blanks) and does
// not wait. The process id, or 0 when it could not start (*error says why).
qint64 startProgram(const QString &program, const QStringList &arguments = {},
                    int windowStyle = NormalFocus, const QString &workingFolder = QString(),
                    QString *error = nullptr);

// Starts `program` and waits for its end, letting the program's events run meanwhile. With
// `timeoutMs` >= 0, a program still running after that long is killed together with the
// processes it started (its process group), and nothing else; with a negative `timeoutMs` the
// wait has no limit. Its standard input is closed; its output is kept.
RunResult runProgram(const QString &program, const QStringList &arguments = {},
                     int timeoutMs = -1, int windowStyle = NormalFocus,
                     const QString &workingFolder = QString());

} // namespace shell
