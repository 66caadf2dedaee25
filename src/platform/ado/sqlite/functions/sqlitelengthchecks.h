#pragma once

#include "platform/ado/sqlite/rewrite/tabledefinition.h"

#include <QString>

struct sqlite3;

namespace ado::sqlite {

// SQL Server refuses a text or binary longer than its column ("String or binary data would be
// truncated.", native 8152) and the statement does not run; SQLite stores it whole. Adds to
// every table of a database made from our schema, while it is new, one CHECK constraint
// "kq_len" over its columns declared CHAR(n), VARCHAR(n), NCHAR(n), NVARCHAR(n), BINARY(n) or
// VARBINARY(n), calling kq_fits(value, n, value, n...), which every connection registers; the
// error mapping reports its failure as SQL Server does. (One call rather than a test or a
// trigger per column: each is compiled into every INSERT text the program sends.) False, with
// the reason in *error, when the tables cannot be changed.
bool addLengthChecks(sqlite3 *db, QString *error);

inline constexpr const char *lengthCheckName = rewrite::kLengthCheckName;
inline constexpr const char *lengthCheckFunction = rewrite::kFitsFunction;

// kq_fits itself: whether each text has at most its length in characters (blanks past it
// allowed, as SQL Server cuts them silently) and each binary at most its length in bytes; and
// kq_pad(value, n), a CHAR(n) value as SQL Server keeps it: a text of n characters, padded
// with blanks or cut of its blanks past n (NULL stays NULL); and kq_cut(value, n), a text
// going into a column of length n cut of its blanks past n (the rewrite wraps stored values).
void registerLengthCheck(sqlite3 *db);

} // namespace ado::sqlite
