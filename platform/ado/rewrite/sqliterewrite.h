#pragma once

#include <QString>
#include <QStringList>

namespace ado {

// Adapts a text in SQL Server's dialect, as the program writes it, to SQLite: one entry per
// statement of the batch, in order. Works on tokens, never on plain text search; literals and
// quoted names pass unchanged but for day-first date literals, which become ISO text
// ('YYYY-MM-DD HH:MM:SS').
//
// Functions the result may call, which the SQLite engine registers on each connection:
// kq_convert(typeName, value[, style]) for CONVERT(type, value[, style]) (typeName as written,
// e.g. 'NVARCHAR', 'INT', 'VARCHAR(10)'), kq_left(text, n), kq_right(text, n), and under their
// own names GETDATE, ISNULL, LEN, CHARINDEX, SPACE, REPLICATE, YEAR, MONTH, DAY, LTRIM, RTRIM,
// UPPER, LOWER, SUBSTRING, REPLACE, DATEADD, DATEDIFF, ABS, ROUND, STR, FN_SOLO_FECHA.
// "SELECT @@IDENTITY" reads last_insert_rowid().
QStringList rewriteForSqlite(const QString &sqlServerText);

} // namespace ado
