/*
 * Writes small shell scripts and watches what they do. A test writes a script, starts it, polls
 * with waitFor and then reads the result with lines or isAlive.
 */
#include "scripts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <signal.h>

namespace scripts {

// Returns an empty path when the file cannot be opened. The file is closed on return, which
// flushes it and lets it be executed.
QString write(const QString &folder, const QString &name, const QByteArray &body)
{
    const QString path = folder + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body);
    file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

// Writes to a .part file and renames it, so `record` never exists half written. The path goes
// between single quotes and must not contain one.
QString argumentRecorder(const QString &folder, const QString &record)
{
    return write(folder, QStringLiteral("recorder.sh"),
                 "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" + record.toUtf8()
                     + ".part'\nmv '" + record.toUtf8() + ".part' '" + record.toUtf8() + "'\n");
}

// Blank lines are dropped: "a\n\nb\n" gives [a, b].
QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The condition is tested before the clock, so it is tried at least once even with 0 ms.
bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.hasExpired(ms))
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

bool isAlive(qint64 pid)
{
    // Signal 0 only asks whether the process can be signalled. Ids of 0 or less would address
    // groups.
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) S …": the state follows the name's closing parenthesis.
    const QByteArray line = stat.readAll();
    // The last parenthesis, as the name may contain others. In "12 (sh) S" it is at 6 and the
    // state at 8.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

} // namespace scripts
