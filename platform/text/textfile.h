#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files shared with the family's Windows programs: Windows-1252, lines ended by CR LF.
namespace text {

QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);

// The file's lines without their line ends (CR LF, LF or CR); *ok false when it cannot be read.
QStringList readLines(const QString &path, bool *ok = nullptr);
// Appends one line and CR LF, creating the file when missing.
bool appendLine(const QString &path, const QString &line);
// Replaces the file's content with the lines, each followed by CR LF. The old file stays
// whole when the write fails.
bool writeLines(const QString &path, const QStringList &lines);

} // namespace text
