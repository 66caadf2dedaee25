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
// under a day-first language (ISO forms, "yyyymmdd", then day/month/year).
bool parseDateStyle(const QString &text, int style, QDateTime *out);

// DATEADD(part, number, date) and DATEDIFF(part, start, end), with SQL Server's part names
// and abbreviations. False for an unknown part.
bool dateAdd(const QString &part, qint64 number, const QDateTime &date, QDateTime *out);
bool dateDiff(const QString &part, const QDateTime &start, const QDateTime &end, qint64 *out);

// DATEPART(part, date) and DATENAME(part, date) under a Spanish language setting (weeks start
// on Monday, Spanish month and day names).
bool datePart(const QString &part, const QDateTime &date, qint64 *out);
bool dateName(const QString &part, const QDateTime &date, QString *out);

} // namespace ado::sqlite
