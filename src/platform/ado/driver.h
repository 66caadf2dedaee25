#pragma once

#include "platform/ado/rowstore.h"
#include "platform/ado/types.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

// What an engine (SQLite, ODBC) gives the connection and recordset classes. Not for the program.
namespace ado {

struct ColumnInfo
{
    QString name;           // as the query names it
    int type = adVarWChar;  // ADO DataType
    qint32 definedSize = 0;
    int precision = 0;
    int scale = 0;
    QString baseTable;      // empty for computed columns
    QString baseColumn;
    bool nullable = true;
    bool autoIncrement = false;
    bool key = false;       // part of the base table's primary key
};

struct ResultSet
{
    bool hasColumns = false;
    QList<ColumnInfo> columns;
    RowStore rows;          // as many columns as `columns`
    qint64 recordsAffected = -1;
};

struct ConnectionInfo;

class Driver
{
public:
    virtual ~Driver() = default;

    virtual QString engineName() const = 0;   // "sqlite", "odbc"
    // Throws ado::Exception; the diagnostics go to *errors.
    virtual void open(const ConnectionInfo &cinfo, int timeoutSeconds, QList<Error> *errors) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Runs a batch as the server would (statements in order) and returns each result. Throws
    // ado::Exception on the first failure, with every diagnostic in *errors (also warnings of
    // a run that succeeded).
    virtual QList<ResultSet> execute(const QString &sql, int timeoutSeconds,
                                     QList<Error> *errors) = 0;
    // Runs one statement with positional '?' parameters (recordset write-back). Returns the
    // number of rows it changed.
    virtual qint64 executeWithParameters(const QString &sql, const QVariantList &parameters,
                                         QList<Error> *errors) = 0;
    // The same, its parameters the values of `fields` of one row of `rows` (an added row's
    // INSERT). By default they are handed over as QVariants; an engine may read them where
    // the store holds them.
    virtual qint64 executeWithRow(const QString &sql, const RowStore &rows, qsizetype row,
                                  const QVector<int> &fields, QList<Error> *errors);
    // Runs a write with positional '?' parameters that must touch one row at most, inside a
    // savepoint: when it touched more, its changes are rolled back. Returns the number of rows
    // it touched.
    qint64 executeOnOneRow(const QString &sql, const QVariantList &parameters,
                           QList<Error> *errors);
    // Runs one statement with positional '?' parameters and returns its results (commands with
    // parameters). The default says the engine cannot.
    virtual QList<ResultSet> executeQuery(const QString &sql, const QVariantList &parameters,
                                          int timeoutSeconds, QList<Error> *errors);
    // Calls a stored procedure with its input parameters in order. The default sends the ODBC
    // call escape "{call name(?, ...)}" through executeQuery.
    virtual QList<ResultSet> callProcedure(const QString &name, const QVariantList &parameters,
                                           int timeoutSeconds, QList<Error> *errors);

    // The identity value the last INSERT of this connection generated.
    virtual QVariant lastIdentity() = 0;

    virtual void beginTransaction(QList<Error> *errors) = 0;
    virtual void commit(QList<Error> *errors) = 0;
    virtual void rollback(QList<Error> *errors) = 0;
    // Whether a transaction is open, where the engine can tell (the engine may have ended it
    // itself after a failure); none when it cannot.
    virtual std::optional<bool> inTransaction() const { return std::nullopt; }

    // How long the operations that carry no time-out of their own (transactions, write-backs)
    // may wait for another connection's lock: the connection's CommandTimeout, 0 without end.
    virtual void setLockTimeout(int seconds) { Q_UNUSED(seconds); }

    virtual QString defaultDatabase() const = 0;
    virtual void setDefaultDatabase(const QString &database, QList<Error> *errors) = 0;

    // Schema lists, for openSchema and for write-back (key columns of a base table).
    virtual QStringList tables(QList<Error> *errors) = 0;
    virtual QList<ColumnInfo> tableColumns(const QString &table, QList<Error> *errors) = 0;
    // The names among tables() that are views (TABLE_TYPE "VIEW"); the default knows none.
    virtual QStringList views(QList<Error> *errors);
    // The statements that set a savepoint, roll back to it, and end it (SQLite's by default).
    virtual QStringList savepointStatements() const;

    // How the engine quotes a name in the statements the layer builds.
    virtual QString quoteName(const QString &name) const = 0;
};

} // namespace ado
