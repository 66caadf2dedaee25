#pragma once

#include <QDateTime>
#include <QString>

// SQL Server's date handling as the adapted statements need it: CONVERT styles, DATEADD and
// DATEDIFF.
namespace ado::sqlite {

// Text of a date in CONVERT style `style` (0/100, 1/101, 2/102, 3/103, 4/104, 5/105, 8/108, 9/109,
// 10/110, 11/111, 12/112, 20/120, 21/121, 23, 114, 126). False for a style it does not know.
bool formatDateStyle(const QDateTime &value, int style, QString *out);

// Reads a text as CONVERT(DATETIME, text, style) does; style -1 is SQL Server's default read
// under a day-first language (ISO forms, "yyyymmdd", then day/month/year; a time alone is on
// 1 Jan 1900). On a failure,
// *noSuchDay tells a text of a date's form naming a day no calendar has ('20240230'), which SQL
// Server reports as out of range rather than as no date.
bool parseDateStyle(const QString &text, int style, QDateTime *out, bool *noSuchDay = nullptr);

// microsecond, mcs, nanosecond, ns: parts finer than DATETIME keeps, which DATEADD refuses on it.
bool belowMillisecond(const QString &part);

// SMALLDATETIME keeps minutes: 29.998 seconds or less round down, 29.999 or more round up.
QDateTime toMinute(const QDateTime &value);
// Whether the value, as the type keeps it, lies in the range of the type named: DATETIME
// 1753-01-01 to 9999-12-31 23:59:59.997, SMALLDATETIME 1900-01-01 to 2079-06-06 23:59, DATE
// years 1 to 9999.
bool inDateRange(const QDateTime &value, QStringView type);

// DATEADD(part, number, date) and DATEDIFF(part, start, end), with SQL Server's part names
// and abbreviations. False for an unknown part.
bool dateAdd(const QString &part, qint64 number, const QDateTime &date, QDateTime *out);
bool dateDiff(const QString &part, const QDateTime &start, const QDateTime &end, qint64 *out);

// DATEPART(part, date) and DATENAME(part, date) under a Spanish language setting (weeks start
// on Monday, Spanish month and day names).
bool datePart(const QString &part, const QDateTime &date, qint64 *out);
bool dateName(const QString &part, const QDateTime &date, QString *out);

} // namespace ado::sqlite
