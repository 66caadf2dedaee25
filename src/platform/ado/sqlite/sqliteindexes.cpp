#include "platform/ado/sqlite/sqliteindexes.h"

#include <sqlite3.h>

#include <string>

namespace ado::sqlite {

namespace {

struct Index
{
    const char *table;
    const char *name;
    const char *columns;   // its key columns, as pragma_index_xinfo names them, joined by ","
    const char *create;
};

// The same statements as in schema/.
constexpr Index indexes[] = {
    {"MA_VINCULARI", "IX_MA_VINCULARI_Nombre",
     "Nombre_y_Apellido,IdContacto,Domicilio,Localidad,Telefono",
     "CREATE INDEX IF NOT EXISTS IX_MA_VINCULARI_Nombre ON MA_VINCULARI (Nombre_y_Apellido COLLATE CI_AS, "
     "IdContacto, Domicilio, Localidad, Telefono)"},
};

enum class State { NoTable, Current, Missing, Older };

// What the file holds of `index`: a plain read, so that an open of a file that holds it as it
// is now writes nothing.
State stateOf(sqlite3 *db, const Index &index)
{
    sqlite3_stmt *stmt = nullptr;
    State state = State::NoTable;
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                           "AND name = ?1 COLLATE NOCASE), (SELECT count(*) FROM sqlite_master "
                           "WHERE type = 'index' AND name = ?2 COLLATE NOCASE), (SELECT "
                           "group_concat(name, ',') FROM (SELECT name FROM "
                           "pragma_index_xinfo(?2) WHERE key = 1 ORDER BY seqno))",
                           -1, &stmt, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, index.table, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, index.name, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 1) {
            const char *columns = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2));
            if (sqlite3_column_int(stmt, 1) == 0)
                state = State::Missing;
            else
                state = columns && sqlite3_stricmp(columns, index.columns) == 0 ? State::Current
                                                                                 : State::Older;
        }
    }
    sqlite3_finalize(stmt);
    return state;
}

// An older index of the name is replaced in one transaction, so that the file never lacks it.
int create(sqlite3 *db, const Index &index, State state)
{
    if (state == State::Missing)
        return sqlite3_exec(db, index.create, nullptr, nullptr, nullptr);
    const std::string batch = std::string("SAVEPOINT kq_indexes; DROP INDEX IF EXISTS ")
        + index.name + "; " + index.create + "; RELEASE kq_indexes;";
    const int rc = sqlite3_exec(db, batch.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0)
        sqlite3_exec(db, "ROLLBACK TO kq_indexes; RELEASE kq_indexes;", nullptr, nullptr,
                     nullptr);
    return rc;
}

} // namespace

int GridIndexes::upgrade(sqlite3 *db)
{
    for (const Index &index : indexes) {
        const State state = stateOf(db, index);
        if (state == State::NoTable || state == State::Current)
            continue;
        if (sqlite3_db_readonly(db, "main") == 1)
            return SQLITE_OK;
        const int rc = create(db, index, state);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace ado::sqlite
