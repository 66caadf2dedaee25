/*
 * Reads the columns of a connection's tables and views, temporary ones included, into a schema,
 * one row per column, turning each declared type into a SqlType.
 */
#include "platform/ado/sqlite/sqliteschema.h"

#include <sqlite3.h>

namespace ado::sqlite {

rewrite::Schema readSchema(sqlite3 *db)
{
    rewrite::Schema schema;
    sqlite3_stmt *stmt = nullptr;
    static const char sql[] =
        "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
        "WHERE m.type IN ('table', 'view') UNION ALL "
        "SELECT m.name, p.name, p.type FROM sqlite_temp_master m, "
        "pragma_table_info(m.name, 'temp') p WHERE m.type IN ('table', 'view')";
    // When the query cannot be prepared the schema stays empty and no error is reported; stmt is
    // then null, which sqlite3_finalize accepts.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        auto text = [stmt](int i) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                     sqlite3_column_bytes(stmt, i));
        };
        while (sqlite3_step(stmt) == SQLITE_ROW)
            schema.addColumn(text(0), text(1), rewrite::SqlType::fromDeclaration(text(2)));
    }
    sqlite3_finalize(stmt);
    return schema;
}

} // namespace ado::sqlite
