// SQLite engine: runs each text through `rewriteForSqlite` inside itself, then runs the
// statements with SQL Server's batch rules (a constraint error ends only its statement and is
// followed by the 3621 entry; a syntax error runs none of the batch). It registers T-SQL
// functions, the `CI_AS` collation (case and trailing blanks ignored, accents kept) and a
// Unicode-aware LIKE; maps SQLite failures to SQL Server native numbers and ADO error numbers
// (an unclosed quote is 105, a time-out -2, anything SQL Server has no number for 50000: never
// 0). Dates are stored as "YYYY-MM-DD HH:MM:SS" text and come back as `QDateTime`. Files use WAL
// and a busy time-out equal to CommandTimeout, and are read through a memory map (a count or a
// search over a whole table copies no pages); explicit transactions start IMMEDIATE. Every
// operation waits for another connection's lock at most its connection's CommandTimeout, also
// BeginTrans/CommitTrans and the recordset write-backs (the connection arms it as it hands the
// engine an operation, `Driver::setLockTimeout`); the open, which turns a file to WAL, waits
// for another writer up to the connection time-out. When SQLite rolls a transaction back by itself
// (a full disk, an I/O error), the connection's level follows the engine back to 0, a
// CommitTrans fails, and the RollbackTrans of the caller's error path is quiet. A database file
// on a network file system (NFS, SMB/CIFS…, by statfs's type) is refused at open: the
// write-ahead log needs every process on one computer. `tests/platform/contention` runs writer
// processes (`kq_sqlite_writer`) on one file. LIKE reads its pattern once per statement; a
// pattern of plain characters and "%" is matched as pieces found in order in the folded UTF-8
// text. An INSERT … VALUES of text and whole-number literals only (and NULL) runs as its shape
// with "?" marks, compiled once and cached, the literals bound (a shape that fails to compile
// runs as written, so failures read as before). A recordset's write-back INSERT and UPDATE
// go through the rewrite's type pass once per text, so that their bound values are stored as
// the columns' types store them (WriteBackTexts). Bound texts are UTF-8 ending in a NUL (SQLite
// then reads them in the length check without a copy). The declared column types the rewrite's
// type pass reads (`readSchema`) are kept for the next connection whose database has the same
// table and view texts (none while another database is attached). Stored procedures are rows of
// the database's `kq_procedures` table (SQLite body, `@Name` parameters). Identity columns are
// `INTEGER PRIMARY KEY AUTOINCREMENT`; an INSERT giving one a value is refused (544) unless SET
// IDENTITY_INSERT is on for its table (one table at a time, per connection), and a ROLLBACK
// leaves the numbers its INSERTs took used (`IdentitySequences`), as SQL Server never hands one
// out twice. A missing database file is an error (4060), never created silently.
// Opening a file adds, as best it can, the indexes the program declares that it lacks
// (DeclaredIndexes). Statements that have a cheaper form with the same rows run in that form:
// the engine's plans (plans/README.md), which one switch turns off.

#pragma once

#include "platform/ado/driver.h"
#include "platform/ado/sqlite/rewrite/schema.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"
#include "platform/ado/sqlite/sqlitestatementcache.h"
#include "platform/ado/sqlite/sqlitewritebacktexts.h"

#include <QElapsedTimer>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ado::sqlite {

class Binder;

// The embedded engine: one SQLite file per database of the "sqlite" server. Statements come in
// SQL Server's dialect and are adapted by rewriteForSqlite just before they run; the caller's
// text is never changed. WAL and a busy time-out let the programs of one computer share one
// file; a file on a network file system is refused at open. Explicit transactions start
// IMMEDIATE: they hold the write lock for their whole length, so a long read inside
// BeginTrans…CommitTrans makes the other writers wait (at most their CommandTimeout).
class SqliteDriver : public Driver
{
public:
    SqliteDriver();
    ~SqliteDriver() override;

    QString engineName() const override { return QStringLiteral("sqlite"); }
    void open(const ConnectionInfo &cinfo, int timeoutSeconds, QList<Error> *errors) override;
    void close() override;
    bool isOpen() const override { return m_db != nullptr; }

    QList<ResultSet> execute(const QString &sql, int timeoutSeconds,
                             QList<Error> *errors) override;
    qint64 executeWithParameters(const QString &sql, const QVariantList &parameters,
                                 QList<Error> *errors) override;
    qint64 executeWithRow(const QString &sql, const RowStore &rows, qsizetype row,
                          const QVector<int> &fields, QList<Error> *errors) override;
    QList<ResultSet> executeQuery(const QString &sql, const QVariantList &parameters,
                                  int timeoutSeconds, QList<Error> *errors) override;
    // Procedures are rows of the database's table kq_procedures (name, parameters, body): the
    // body is SQLite text naming its parameters as "@Name", the parameters column lists those
    // names in call order, separated by commas.
    QList<ResultSet> callProcedure(const QString &name, const QVariantList &parameters,
                                   int timeoutSeconds, QList<Error> *errors) override;
    QVariant lastIdentity() override;

    void beginTransaction(QList<Error> *errors) override;
    void commit(QList<Error> *errors) override;
    void rollback(QList<Error> *errors) override;
    std::optional<bool> inTransaction() const override;
    void setLockTimeout(int seconds) override { setBusyTimeout(seconds); }

    QString defaultDatabase() const override { return m_databaseName; }
    void setDefaultDatabase(const QString &database, QList<Error> *errors) override;

    QStringList tables(QList<Error> *errors) override;
    QStringList views(QList<Error> *errors) override;
    QList<ColumnInfo> tableColumns(const QString &table, QList<Error> *errors) override;
    QString quoteName(const QString &name) const override;

    // What every connection to one of our files needs: functions, collation, LIKE.
    static void prepareConnection(sqlite3 *db);
    sqlite3 *handle() const { return m_db; }
    QString fileName() const { return m_file; }

private:
    sqlite3 *openFile(const QString &file, int busyWait, QList<Error> *errors);
    void requireOpen(QList<Error> *errors) const;
    [[noreturn]] void fail(QList<Error> *errors, int code, const QString &message);
    static int busyMilliseconds(int timeoutSeconds);
    void setBusyTimeout(int timeoutSeconds);
    // The statements to run for `sql`, rewritten for SQLite: a grid page the database can serve
    // cheaper as that (PagePlan), a grid's search over many columns as one call per row
    // (SearchCondition), a search by a text's start bounded to a range an index can read
    // (PrefixRange).
    std::vector<SqliteStatement> planned(const QString &sql);
    // One statement the layer built (cached, never rewritten) run with its bound values;
    // the number of rows it changed.
    qint64 executeBound(const QString &sql, Binder &binder, QList<Error> *errors);

    QList<ResultSet> runBatch(const QStringList &entries, Binder &binder, int timeoutSeconds,
                              QList<Error> *errors);
    QList<ResultSet> runStatements(const std::vector<SqliteStatement> &statements,
                                   Binder &binder, int timeoutSeconds, QList<Error> *errors);
    void compileBatch(const std::vector<SqliteStatement> &statements, QList<Error> *errors);
    qsizetype runPiece(const SqliteStatement &statement, QStringView rest, qsizetype offset,
                       const QString &verb, Binder &binder, QList<ResultSet> *results,
                       QList<Error> *failures, QList<Error> *errors);
    // The declared column types of the database, read again after a statement changed them.
    const rewrite::Schema *schema();
    QList<ResultSet> runProcedure(const QString &name, const QStringList &argumentNames,
                                  const QVariantList &values, int timeoutSeconds,
                                  QList<Error> *errors);
    bool conditionHolds(const QString &sql, Binder &binder, QList<Error> *errors);
    bool runTransactionVerb(const QString &verb, QList<Error> *errors);
    int runStatement(sqlite3_stmt *stmt, const QString &verb, Binder &binder,
                     const QVector<rewrite::SqlType> &types, QList<ResultSet> *results);
    ResultSet readRows(sqlite3_stmt *stmt, const QVector<rewrite::SqlType> &types, int *rc);
    void runSimple(const char *sql, QList<Error> *errors);

    sqlite3 *m_db = nullptr;
    QString m_file;
    QString m_databaseName;
    StatementCache m_cache;
    WriteBackTexts m_writeBackTexts;
    rewrite::Schema m_schema;
    bool m_schemaStale = true;
    int m_nesting = 0;        // BEGIN TRANSACTION inside an open transaction, as @@TRANCOUNT
    bool m_begun = false;     // our BEGIN IMMEDIATE has not been ended by our COMMIT/ROLLBACK
    int m_busyTimeout = -1;
    QString m_identityInsert;  // the table SET IDENTITY_INSERT turned on, if any
    // The last INSERT the engine ran went into a table without an identity column, and left
    // this row number: @@IDENTITY (last_insert_rowid()) is NULL until another row is added.
    bool m_noIdentity = false;
    qint64 m_noIdentityRow = 0;
    QElapsedTimer m_clock;
    qint64 m_deadline = -1;   // m_clock time at which a running statement is interrupted
};

} // namespace ado::sqlite
