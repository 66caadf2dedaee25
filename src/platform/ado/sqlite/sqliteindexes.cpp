#include "platform/ado/sqlite/sqliteindexes.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

struct Index
{
    const char *table;
    const char *name;
    const char *create;
};

// The same statements as in schema/.
constexpr Index indexes[] = {
    {"MA_VINCULARI", "IX_MA_VINCULARI_Nombre",
     "CREATE INDEX IF NOT EXISTS IX_MA_VINCULARI_Nombre ON MA_VINCULARI "
     "(Nombre_y_Apellido COLLATE CI_AS)"},
    {"MA_VINCULARI", "IX_MA_VINCULARI_Lista",
     "CREATE INDEX IF NOT EXISTS IX_MA_VINCULARI_Lista ON MA_VINCULARI "
     "(Nombre_y_Apellido COLLATE CI_AS, IdContacto, Domicilio, Localidad, Telefono)"},
};

// Whether the file holds `table` and lacks the index `name`: a plain read, so that an open of
// a file that has them writes nothing.
bool missing(sqlite3 *db, const Index &index)
{
    sqlite3_stmt *stmt = nullptr;
    bool missing = false;
    if (sqlite3_prepare_v2(db,
                           "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                           "AND name = ?1 COLLATE NOCASE), (SELECT count(*) FROM sqlite_master "
                           "WHERE type = 'index' AND name = ?2 COLLATE NOCASE)",
                           -1, &stmt, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, index.table, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, index.name, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            missing = sqlite3_column_int(stmt, 0) == 1 && sqlite3_column_int(stmt, 1) == 0;
    }
    sqlite3_finalize(stmt);
    return missing;
}

} // namespace

int GridIndexes::upgrade(sqlite3 *db)
{
    for (const Index &index : indexes) {
        if (!missing(db, index))
            continue;
        if (sqlite3_db_readonly(db, "main") == 1)
            return SQLITE_OK;
        const int rc = sqlite3_exec(db, index.create, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_READONLY)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace ado::sqlite
