#pragma once

#include <QString>

struct sqlite3;

namespace ado::sqlite {

// Registers on a connection the SQL Server functions that adapted statements call: GETDATE,
// ISNULL (also kq_isnull), LEN, CHARINDEX, SPACE, REPLICATE, YEAR, MONTH, DAY, UPPER, LOWER,
// SUBSTRING, REPLACE, DATEADD, DATEDIFF, DATEPART, DATENAME, ROUND, STR, kq_convert,
// kq_left, kq_right and kq_add (the rest of the contract, LTRIM, RTRIM and ABS,
// SQLite has with the same meaning).
void registerFunctions(sqlite3 *db);
// The functions the program registered (ado::registerFunction).
void registerProgramFunctions(sqlite3 *db);

} // namespace ado::sqlite
