#include "platform/ado/sqlite/sqliteschema.h"

#include <QByteArray>
#include <QMutex>

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

// The texts that make up a database's tables and views (its own and the connection's
// temporary ones): two connections with the same texts have the same columns and types. None
// while another database is attached, as a temporary view may read its tables.
QByteArray schemaTexts(sqlite3 *db)
{
    QByteArray texts;
    sqlite3_stmt *stmt = nullptr;
    static const char sql[] = "SELECT type, name, sql FROM sqlite_master UNION ALL "
                              "SELECT type, name, sql FROM sqlite_temp_master UNION ALL "
                              "SELECT 'attached', name, NULL FROM pragma_database_list "
                              "WHERE name NOT IN ('main', 'temp')";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return QByteArray();
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 2) == SQLITE_NULL
            && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)),
                       "attached") == 0) {
            sqlite3_finalize(stmt);
            return QByteArray();
        }
        for (int i = 0; i < 3; ++i) {
            // Each text with its length before it: no two lists of texts read the same.
            const int bytes = sqlite3_column_bytes(stmt, i);
            texts += QByteArray::number(bytes);
            texts += ':';
            texts.append(reinterpret_cast<const char *>(sqlite3_column_blob(stmt, i)), bytes);
        }
    }
    const bool complete = sqlite3_finalize(stmt) == SQLITE_OK;
    return complete ? texts : QByteArray();
}

rewrite::Schema readColumns(sqlite3 *db)
{
    rewrite::Schema schema;
    sqlite3_stmt *stmt = nullptr;
    // An identity column is the table's INTEGER PRIMARY KEY AUTOINCREMENT.
    static const char sql[] =
        "SELECT m.name, p.name, p.type, p.pk = 1 AND p.type = 'INTEGER' AND m.type = 'table' "
        "AND m.sql LIKE '%AUTOINCREMENT%' FROM sqlite_master m, pragma_table_info(m.name) p "
        "WHERE m.type IN ('table', 'view') UNION ALL "
        "SELECT m.name, p.name, p.type, p.pk = 1 AND p.type = 'INTEGER' AND m.type = 'table' "
        "AND m.sql LIKE '%AUTOINCREMENT%' FROM sqlite_temp_master m, "
        "pragma_table_info(m.name, 'temp') p WHERE m.type IN ('table', 'view')";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        auto text = [stmt](int i) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                     sqlite3_column_bytes(stmt, i));
        };
        while (sqlite3_step(stmt) == SQLITE_ROW)
            schema.addColumn(text(0), text(1), rewrite::SqlType::fromDeclaration(text(2)),
                             sqlite3_column_int(stmt, 3) != 0);
    }
    sqlite3_finalize(stmt);
    return schema;
}

// The program opens connection after connection to one database; reading its columns costs
// far more than reading its texts, so the last schema read is kept for the next with the same.
QMutex lastMutex;
QByteArray lastTexts;
rewrite::Schema lastSchema;

} // namespace

rewrite::Schema readSchema(sqlite3 *db)
{
    const QByteArray texts = schemaTexts(db);
    if (!texts.isEmpty()) {
        QMutexLocker lock(&lastMutex);
        if (texts == lastTexts)
            return lastSchema;
    }
    const rewrite::Schema schema = readColumns(db);
    if (!texts.isEmpty()) {
        QMutexLocker lock(&lastMutex);
        lastTexts = texts;
        lastSchema = schema;
    }
    return schema;
}

} // namespace ado::sqlite
