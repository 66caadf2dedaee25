#pragma once

#include <QString>
#include <QVariant>

namespace ado::sqlite {

// CONVERT(type, value[, style]) as SQL Server does it, on the values SQLite holds (integers,
// doubles, texts, dates as ISO text). Targets: the integer types, NUMERIC/DECIMAL/MONEY/FLOAT/
// REAL, BIT, the text types with an optional length, DATETIME/SMALLDATETIME/DATE. A style of
// -1 means none. On failure the result is invalid and *error / *nativeError say why.
QVariant convertValue(const QString &typeName, const QVariant &value, int style,
                      QString *error, int *nativeError);

} // namespace ado::sqlite
