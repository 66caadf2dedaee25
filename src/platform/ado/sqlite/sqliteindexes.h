#pragma once

struct sqlite3;

namespace ado::sqlite {

// The indexes the program's windows order and search by, declared with the engine's collation
// so that ORDER BY and comparisons of those columns walk them instead of sorting the table.
// schema/ creates them with the tables; a file made before them gets them when it is opened.
class GridIndexes
{
public:
    // Creates those of the indexes whose table the file holds and that it lacks. A file the
    // engine may only read stays as it is (its pages are then sorted, as before); any other
    // failure is SQLite's result code, SQLITE_OK when nothing failed.
    static int upgrade(sqlite3 *db);
};

} // namespace ado::sqlite
