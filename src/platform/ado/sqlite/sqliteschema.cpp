#include "platform/ado/sqlite/sqliteschema.h"

#include <QByteArray>
#include <QHash>

#include <memory>
#include <optional>

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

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

// A table or view of the file or of the connection's temporary ones, as its columns are read.
struct Source
{
    QByteArray name;
    const char *database;                // "main" or "temp"
    bool autoIncrement = false;          // a table declared with AUTOINCREMENT
};

// The tables and views by lower-cased name, the file's before the temporary ones.
QHash<QString, QList<Source>> sources(sqlite3 *db)
{
    QHash<QString, QList<Source>> byName;
    sqlite3_stmt *stmt = nullptr;
    static const char sql[] =
        "SELECT name, 0, type = 'table' AND sql LIKE '%AUTOINCREMENT%' FROM sqlite_master "
        "WHERE type IN ('table', 'view') UNION ALL SELECT name, 1, type = 'table' AND sql LIKE "
        "'%AUTOINCREMENT%' FROM sqlite_temp_master WHERE type IN ('table', 'view')";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QByteArray name(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)),
                                  sqlite3_column_bytes(stmt, 0));
            byName[QString::fromUtf8(name).toLower()].append(
                {name, sqlite3_column_int(stmt, 1) == 0 ? "main" : "temp",
                 sqlite3_column_int(stmt, 2) != 0});
        }
    }
    sqlite3_finalize(stmt);
    return byName;
}

// The columns of one table or view, as readColumns reads them.
void appendColumns(sqlite3 *db, const Source &source, QVector<rewrite::Schema::Column> *columns)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info(?1, ?2) ORDER BY cid",
                           -1, &stmt, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, source.name.constData(), int(source.name.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, source.database, -1, SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto text = [stmt](int i) {
                return QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                    sqlite3_column_bytes(stmt, i));
            };
            const QString type = text(1);
            columns->append({text(0), rewrite::SqlType::fromDeclaration(type),
                             source.autoIncrement && sqlite3_column_int(stmt, 2) == 1
                                 && type == u"INTEGER"});
        }
    }
    sqlite3_finalize(stmt);
}

} // namespace

rewrite::Schema schemaOnDemand(sqlite3 *db)
{
    rewrite::Schema schema;
    // The names are read once, at the first table asked for.
    auto names = std::make_shared<std::optional<QHash<QString, QList<Source>>>>();
    schema.setLoader([db, names](const QString &name, QVector<rewrite::Schema::Column> *columns) {
        if (!names->has_value())
            *names = sources(db);
        const auto it = (*names)->constFind(name);
        if (it == (*names)->constEnd())
            return false;
        for (const Source &source : it.value())
            appendColumns(db, source, columns);
        return true;
    });
    return schema;
}

rewrite::Schema readSchema(sqlite3 *db)
{
    return readColumns(db);
}

} // namespace ado::sqlite
