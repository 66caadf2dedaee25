#pragma once

struct sqlite3;

namespace ado::sqlite {

// Replaces SQLite's like() (two and three arguments) on a connection.
void registerLike(sqlite3 *db);

} // namespace ado::sqlite
