#pragma once

#include <QString>

struct sqlite3;

namespace ado::sqlite {

// Registers on a connection the SQL Server functions that adapted statements call: GETDATE,
// ISNULL (also kq_isnull), LEN, CHARINDEX, SPACE, REPLICATE, YEAR, MONTH, DAY, UPPER, LOWER,
// SUBSTRING, REPLACE, DATEADD, DATEDIFF, DATEPART, DATENAME, ROUND, STR, FN_SOLO_FECHA,
// kq_convert, kq_left, kq_right and kq_add (the rest of the contract, LTRIM, RTRIM and ABS,
// SQLite has with the same meaning).
void registerFunctions(sqlite3 *db);

// Errors raised by these functions carry SQL Server's native number in their message as
// "kq:<number>:<text>", which the error mapping reads back.
QString functionError(int nativeError, const QString &text);

} // namespace ado::sqlite
