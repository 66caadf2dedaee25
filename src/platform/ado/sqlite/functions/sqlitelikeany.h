#pragma once

struct sqlite3;

namespace ado::sqlite {

// kq_likeany('pattern', value1, 'type1', value2, 'type2', ...) answers
//   CONVERT(NVARCHAR, value1) LIKE 'pattern' OR CONVERT(NVARCHAR, value2) LIKE 'pattern' ...
// each value converted as kq_convert('NVARCHAR', value, NULL, 'type') converts it (the type is
// the value's declared one), in one call per row instead of two per column: 1 when one value
// matches, otherwise NULL when a value (or the pattern) is NULL, otherwise 0, as OR answers.
void registerLikeAny(sqlite3 *db);

} // namespace ado::sqlite
