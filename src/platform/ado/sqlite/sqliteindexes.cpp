#include "platform/ado/sqlite/sqliteindexes.h"

#include "platform/ado/indexregistry.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

// How long an open waits for another process's writer before it leaves the indexes for the
// next open.
constexpr int indexBusyWait = 250;
// Rows from which building an index takes long enough to tell the user (about a second).
constexpr sqlite3_int64 largeTable = 100000;

sqlite3_int64 number(sqlite3 *db, const char *sql, const QString &a, const QString &b = {})
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_int64 n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray first = a.toUtf8();
        const QByteArray second = b.toUtf8();
        sqlite3_bind_text(stmt, 1, first.constData(), int(first.size()), SQLITE_STATIC);
        if (sqlite3_bind_parameter_count(stmt) > 1)
            sqlite3_bind_text(stmt, 2, second.constData(), int(second.size()), SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return n;
}

// Whether the file holds the index's table and lacks the index: a plain read, so that an open
// of a file that has them writes nothing.
bool missing(sqlite3 *db, const DeclaredIndex &index)
{
    return number(db,
                  "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                  "COLLATE NOCASE) = 1 AND (SELECT count(*) FROM sqlite_master WHERE type = "
                  "'index' AND name = ?2 COLLATE NOCASE) = 0",
                  index.table, index.name)
        == 1;
}

// About how many rows the table holds, cheaply: its highest rowid.
sqlite3_int64 rowsOf(sqlite3 *db, const QString &table)
{
    const QString sql = QStringLiteral("SELECT max(rowid) FROM \"")
        + QString(table).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return number(db, sql.toUtf8().constData(), table);
}

// After a build that failed: the pages it wrote before it failed stay in the -wal file, which
// SQLite keeps at its largest while the file is open (a disk it filled stays full all day).
// Ending the transaction, should SQLite have left it open, and a truncating checkpoint give
// the room back; where another process reads the file meanwhile, the log stays until the next
// checkpoint.
void giveBackLog(sqlite3 *db)
{
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

} // namespace

void DeclaredIndexes::upgrade(sqlite3 *db, int busyWait)
{
    const QList<DeclaredIndex> indexes = declaredIndexes();
    if (indexes.isEmpty() || sqlite3_db_readonly(db, "main") == 1)
        return;
    sqlite3_busy_timeout(db, busyWait < indexBusyWait ? busyWait : indexBusyWait);
    for (const DeclaredIndex &index : indexes) {
        if (!missing(db, index))
            continue;
        const bool large = rowsOf(db, index.table) >= largeTable;
        if (large)
            noticeIndexBuild(true);
        // One statement, one transaction: a failure leaves the file as it was.
        if (sqlite3_exec(db, index.create.toUtf8().constData(), nullptr, nullptr, nullptr)
            != SQLITE_OK)
            giveBackLog(db);
        if (large)
            noticeIndexBuild(false);
    }
    sqlite3_busy_timeout(db, busyWait);
}

} // namespace ado::sqlite
