// `platform/text` — Windows-1252 CR LF text files (unencodable characters become "?", never the
// 0x1A end-of-file mark; rewrites are atomic and check for short writes), case-insensitive
// look-up of every component of a path, INI files read by the Windows rules, `text::Currency`
// (int64 × 10⁴, half-even, overflow throws; in QVariant through `Q_DECLARE_METATYPE`), and
// `text::regional()`, the one regional-settings object (Spanish, Argentina; never the machine's
// locale; strict reading: grouping only in threes, day-first dates, two-digit years 1930–2029).
// `text::fijaZonaHorariaLocal()`, called first in `main` (and in the benchmarks), names the
// system zone in TZ: unset, glibc checks /etc/localtime again on every local-time conversion,
// which made a stat call per date read from the database.

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files shared with the family's Windows programs: Windows-1252, lines ended by CR LF.
namespace text {

// A character Windows-1252 lacks becomes "?", as Windows writes it.
QByteArray toWindows1252(const QString &text);
QString fromWindows1252(const QByteArray &bytes);

// The whole file; *ok false when it cannot be read.
QString readText(const QString &path, bool *ok = nullptr);
// The file's lines without their line ends (CR LF, LF or CR); *ok false when it cannot be read.
QStringList readLines(const QString &path, bool *ok = nullptr);
// Appends one line and CR LF, creating the file when missing.
bool appendLine(const QString &path, const QString &line);
// Replaces the file's content with the text as given (line ends included). The old file stays
// whole when the write fails.
bool writeText(const QString &path, const QString &text);
// writeText with each line followed by CR LF.
bool writeLines(const QString &path, const QStringList &lines);

} // namespace text
