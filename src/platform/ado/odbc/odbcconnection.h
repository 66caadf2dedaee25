/*
 * Declares the ADO driver that talks to a database through ODBC handles. An environment and a
 * connection handle last as long as the object, while newStatement hands out a separate handle for
 * one piece of work, whose return code and rows go through collectResults and readResult. The
 * database kind, the open flag and the transaction flag are shared by these methods, so a call
 * depends on what open and the transaction methods left behind.
 */
#pragma once

#include "platform/ado/driver.h"
#include "platform/ado/odbc/odbcdiagnostics.h"
#include "platform/ado/odbc/odbchandle.h"

#include <QStringList>

namespace ado::odbc {

// The ODBC engine: one unixODBC connection, wide calls throughout. Batches come back result by
// result (SQLMoreResults); every diagnostic reaches the error list; a failed link is native
// error 11.
class OdbcConnection : public Driver
{
public:
    OdbcConnection() = default;
    ~OdbcConnection() override;

    QString engineName() const override { return QStringLiteral("odbc"); }
    void open(const ConnectionInfo &cinfo, int timeoutSeconds, QList<Error> *errors) override;
    void close() override;
    bool isOpen() const override { return m_open; }

    QList<ResultSet> execute(const QString &sql, int timeoutSeconds,
                             QList<Error> *errors) override;
    qint64 executeWithParameters(const QString &sql, const QVariantList &parameters,
                                 QList<Error> *errors) override;
    QList<ResultSet> executeQuery(const QString &sql, const QVariantList &parameters,
                                  int timeoutSeconds, QList<Error> *errors) override;
    QVariant lastIdentity() override;

    void beginTransaction(QList<Error> *errors) override;
    void commit(QList<Error> *errors) override;
    void rollback(QList<Error> *errors) override;

    QString defaultDatabase() const override;
    void setDefaultDatabase(const QString &database, QList<Error> *errors) override;

    QStringList tables(QList<Error> *errors) override;
    QList<ColumnInfo> tableColumns(const QString &table, QList<Error> *errors) override;

    QString quoteName(const QString &name) const override;
    QStringList savepointStatements() const override;

private:
    enum class Dbms { SqlServer, Sqlite, Other };

    void requireOpen() const;
    OdbcHandle newStatement(int timeoutSeconds);
    // The raw SQLHSTMT carries no ownership, so the OdbcHandle from newStatement has to outlive
    // this call.
    QList<ResultSet> collectResults(SQLHSTMT statement, SQLRETURN rc, QList<Error> *errors);
    ResultSet readResult(SQLHSTMT statement, QList<Error> *errors);
    QList<ResultSet> catalogRows(SQLHSTMT statement, SQLRETURN rc, QList<Error> *errors);
    void completeColumns(const QString &sql, QList<ResultSet> *results);
    static bool hasBaseTable(const QList<ColumnInfo> &columns);
    static void keepFirstOfEachBaseColumn(QList<ColumnInfo> *columns);
    void fillFromQueryTable(const QString &sql, QList<ColumnInfo> *columns);
    void markKeys(QList<ResultSet> *results);
    QStringList primaryKeys(const QString &schema, const QString &table, QList<Error> *errors);
    // ODBC catalogue calls read "_" and "%" in a pattern argument as wildcards: order_items, left
    // unescaped, would also match orderXitems.
    QString searchPattern(const QString &name) const;
    // The completion is one of the two values SQLEndTran takes, SQL_COMMIT or SQL_ROLLBACK.
    void endTransaction(SQLSMALLINT completion, QList<Error> *errors);
    QString infoText(SQLUSMALLINT type) const;

    // Keep the environment declared before the connection: C++ destroys members in reverse order,
    // and ODBC wants a connection freed before its environment.
    OdbcHandle m_environment;
    OdbcHandle m_connection;
    OdbcDiagnostics m_diagnostics;
    // Other until the server has been identified, so no server-specific branch is taken by
    // default.
    Dbms m_dbms = Dbms::Other;
    QString m_database;
    QString m_patternEscape;
    int m_commandTimeout = 30;
    bool m_open = false;
    bool m_inTransaction = false;
};

} // namespace ado::odbc
