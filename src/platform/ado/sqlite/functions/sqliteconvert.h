#pragma once

#include <QString>
#include <QVariant>

namespace ado::sqlite {

// CONVERT(type, value[, style]) as SQL Server does it, on the values SQLite holds (integers,
// doubles, texts, dates as ISO text). Targets: the integer types, NUMERIC/DECIMAL/MONEY/FLOAT/
// REAL, BIT, the text types with an optional length, DATETIME/SMALLDATETIME/DATE. A style of
// -1 means none. `source` is the value's SQL Server type when the statement tells it ("MONEY",
// "DECIMAL(18,2)", "FLOAT", "DATETIME"...): money rounds to an integer, decimals truncate,
// amounts and floats become text by CONVERT's styles for them, a date by style 0. Integer and
// decimal targets check their range (8115); a datetime to an integer is its day number from
// 1 Jan 1900, rounded at noon; a text that is no number is 235 for money. On failure the
// result is invalid and *error / *nativeError say why.
QVariant convertValue(const QString &typeName, const QVariant &value, int style,
                      QString *error, int *nativeError, const QString &source = QString());

} // namespace ado::sqlite
