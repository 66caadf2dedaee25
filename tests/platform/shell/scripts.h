#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Small /bin/sh programs for the tests that start programs.
namespace scripts {

// Writes an executable "#!/bin/sh" script named `name` into `folder`; returns its path.
QString write(const QString &folder, const QString &name, const QByteArray &body);
// A script that writes each of its arguments, between brackets, one a line, to `record`.
QString argumentRecorder(const QString &folder, const QString &record);
// The lines of a file ([] when missing).
QStringList lines(const QString &path);
// Polls `condition` (letting events run) for up to `ms`.
bool waitFor(const std::function<bool()> &condition, int ms = 5000);
// True while the process exists and is no zombie.
bool isAlive(qint64 pid);

} // namespace scripts
