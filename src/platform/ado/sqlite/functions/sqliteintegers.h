#pragma once

struct sqlite3;

// Integer arithmetic as SQL Server checks it, where SQLite counts in 64 bits and divides by
// zero into NULL. The type pass calls them:
//  - kq_whole(value, 'INT'): the value within the integer type's range, else SQL Server's
//    overflow (8115 for int and bigint, 220 for smallint and tinyint); a text converts as
//    SQL Server converts it (blanks around allowed, empty is 0), else 245. Around integer
//    + - *, SUM of int, and a value stored into an integer column.
//  - kq_divisor(value): the value, or 8134 when it is zero. Around every divisor of / and %.
//  - kq_iavg(value): AVG of integers, the integer SQL Server gives (cut toward zero).
namespace ado::sqlite {

void registerIntegerFunctions(sqlite3 *db);

} // namespace ado::sqlite
