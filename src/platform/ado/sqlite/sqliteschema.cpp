#include "platform/ado/sqlite/sqliteschema.h"

#include <QByteArray>
#include <QHash>

#include <optional>

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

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
    schema.setLoader([db, names = std::optional<QHash<QString, QList<Source>>>()](
                         const QString &name, QVector<rewrite::Schema::Column> *columns) mutable {
        if (!names)
            names = sources(db);
        const auto it = names->constFind(name);
        if (it == names->constEnd())
            return false;
        for (const Source &source : it.value())
            appendColumns(db, source, columns);
        return true;
    });
    return schema;
}

rewrite::Schema readSchema(sqlite3 *db)
{
    rewrite::Schema schema;
    const QHash<QString, QList<Source>> byName = sources(db);
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        QVector<rewrite::Schema::Column> columns;
        for (const Source &source : it.value())
            appendColumns(db, source, &columns);
        for (const rewrite::Schema::Column &c : columns)
            schema.addColumn(it.key(), c.name, c.type, c.identity);
    }
    return schema;
}

} // namespace ado::sqlite
