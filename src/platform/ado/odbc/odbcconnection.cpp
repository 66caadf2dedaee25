#include "platform/ado/odbc/odbcconnection.h"

#include "platform/ado/connectionstring.h"
#include "platform/ado/exception.h"
#include "platform/ado/odbc/odbcconnectiontext.h"
#include "platform/ado/odbc/odbcparameters.h"
#include "platform/ado/odbc/odbcquerytable.h"
#include "platform/ado/odbc/odbcresultreader.h"
#include "platform/ado/odbc/odbctext.h"
#include "platform/ado/odbc/odbctypes.h"

#include <QSet>

#include <sqlext.h>
#include <sqlucode.h>

#include <optional>

namespace ado::odbc {

namespace {

// A batch can hold many statements; past this many results the rest is dropped.
constexpr int kMaxResults = 100000;

// The login time-out: the text's own when it names one, else the connection's property.
int loginTimeoutFor(const ConnectionInfo &cinfo, int timeoutSeconds)
{
    for (const char *key : {"connect timeout", "connection timeout", "timeout"}) {
        if (cinfo.attributes.contains(QLatin1String(key)))
            return cinfo.connectTimeout;
    }
    return timeoutSeconds > 0 ? timeoutSeconds : cinfo.connectTimeout;
}

SQLPOINTER integerAttribute(SQLULEN value)
{
    return reinterpret_cast<SQLPOINTER>(value);
}

bool isDriverSide(const QList<Error> &records)
{
    for (const Error &record : records) {
        if (!record.sqlState.startsWith(QLatin1String("HY")))
            return false;
    }
    return true;
}

bool hasLinkFailure(const QList<Error> &records)
{
    for (const Error &record : records) {
        if (record.sqlState.startsWith(QLatin1String("08")))
            return true;
    }
    return false;
}

// "[db].[dbo].[T]", "dbo.T", "T": the schema (may be empty) and the table.
std::pair<QString, QString> splitTableName(const QString &name)
{
    QStringList parts;
    QString current;
    QChar close;
    for (const QChar c : name) {
        if (!close.isNull()) {
            if (c == close)
                close = QChar();
            else
                current += c;
        } else if (c == QLatin1Char('[')) {
            close = QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            close = QLatin1Char('"');
        } else if (c == QLatin1Char('.')) {
            parts.append(current.trimmed());
            current.clear();
        } else {
            current += c;
        }
    }
    parts.append(current.trimmed());
    const QString table = parts.takeLast();
    return {parts.isEmpty() ? QString() : parts.last(), table};
}

} // namespace

OdbcConnection::~OdbcConnection()
{
    close();
}

void OdbcConnection::open(const ConnectionInfo &cinfo, int timeoutSeconds, QList<Error> *errors)
{
    close();
    m_diagnostics.setHiddenText(cinfo.password);
    m_diagnostics.setSqlServer(cinfo.kind == ConnectionInfo::SqlServer);
    const QString text = odbcConnectionText(cinfo);

    m_environment = OdbcHandle::allocate(SQL_HANDLE_ENV, SQL_NULL_HANDLE);
    if (m_environment.isNull())
        throw Exception(errc::Fail, QStringLiteral("The ODBC driver manager cannot start."),
                        QStringLiteral("ODBC"));
    SQLSetEnvAttr(m_environment.get(), SQL_ATTR_ODBC_VERSION, integerAttribute(SQL_OV_ODBC3), 0);
    m_connection = OdbcHandle::allocate(SQL_HANDLE_DBC, m_environment.get());
    if (m_connection.isNull()) {
        m_environment.reset();
        throw Exception(errc::Fail, QStringLiteral("The ODBC driver manager cannot connect."),
                        QStringLiteral("ODBC"));
    }
    SQLSetConnectAttrW(m_connection.get(), SQL_ATTR_LOGIN_TIMEOUT,
                       integerAttribute(SQLULEN(loginTimeoutFor(cinfo, timeoutSeconds))), 0);

    const SQLRETURN rc = SQLDriverConnectW(m_connection.get(), nullptr, wide(text), SQL_NTS,
                                           nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    QList<Error> records;
    if (rc != SQL_SUCCESS)
        records = m_diagnostics.read(m_connection);
    if (!SQL_SUCCEEDED(rc)) {
        // A connection that cannot be opened is a provider failure, whatever the state says.
        for (Error &record : records)
            record.number = errc::Fail;
        if (errors)
            errors->append(records);
        m_connection.reset();
        m_environment.reset();
        m_diagnostics.raise(records);
    }
    if (errors)
        errors->append(records);

    m_open = true;
    m_inTransaction = false;
    m_database = cinfo.database;
    const QString dbms = infoText(SQL_DBMS_NAME);
    if (dbms.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive))
        m_dbms = Dbms::SqlServer;
    else if (dbms.contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
        m_dbms = Dbms::Sqlite;
    else
        m_dbms = Dbms::Other;
    m_diagnostics.setSqlServer(m_dbms == Dbms::SqlServer);
    m_patternEscape = infoText(SQL_SEARCH_PATTERN_ESCAPE);
}

QStringList OdbcConnection::savepointStatements() const
{
    // SQL Server saves only inside a transaction: a nested one ends with its COMMIT.
    if (m_dbms == Dbms::SqlServer)
        return {QStringLiteral("BEGIN TRANSACTION; SAVE TRANSACTION kq_one_row"),
                QStringLiteral("ROLLBACK TRANSACTION kq_one_row"),
                QStringLiteral("COMMIT TRANSACTION")};
    return Driver::savepointStatements();
}

void OdbcConnection::close()
{
    if (!m_connection.isNull()) {
        // A pending transaction is abandoned, as the server would on a dropped session.
        if (m_inTransaction)
            SQLEndTran(SQL_HANDLE_DBC, m_connection.get(), SQL_ROLLBACK);
        if (m_open)
            SQLDisconnect(m_connection.get());
    }
    m_connection.reset();
    m_environment.reset();
    m_open = false;
    m_inTransaction = false;
}

void OdbcConnection::requireOpen() const
{
    if (!m_open) {
        throw Exception(errc::ConnectionUnusable,
                        QStringLiteral("The connection cannot be used to perform this operation. "
                                       "It is either closed or invalid in this context."),
                        QStringLiteral("ODBC"));
    }
}

OdbcHandle OdbcConnection::newStatement(int timeoutSeconds)
{
    requireOpen();
    OdbcHandle statement = OdbcHandle::allocate(SQL_HANDLE_STMT, m_connection.get());
    if (statement.isNull())
        m_diagnostics.raise(m_diagnostics.read(m_connection));
    // A driver that cannot time statements out says so with a warning; nothing to report.
    SQLSetStmtAttrW(statement.get(), SQL_ATTR_QUERY_TIMEOUT,
                    integerAttribute(SQLULEN(qMax(0, timeoutSeconds))), 0);
    return statement;
}

QList<ResultSet> OdbcConnection::execute(const QString &sql, int timeoutSeconds,
                                         QList<Error> *errors)
{
    m_commandTimeout = timeoutSeconds;
    const OdbcHandle statement = newStatement(timeoutSeconds);
    const SQLRETURN rc = SQLExecDirectW(statement.get(), wide(sql), SQL_NTS);
    QList<ResultSet> results = collectResults(statement.get(), rc, errors);
    completeColumns(sql, &results);
    return results;
}

QList<ResultSet> OdbcConnection::executeQuery(const QString &sql, const QVariantList &parameters,
                                              int timeoutSeconds, QList<Error> *errors)
{
    const OdbcHandle statement = newStatement(timeoutSeconds);
    m_diagnostics.check(SQLPrepareW(statement.get(), wide(sql), SQL_NTS), statement, errors);
    OdbcParameters values(parameters);
    values.bind(statement.get(), m_diagnostics, errors);
    const SQLRETURN rc = SQLExecute(statement.get());
    QList<ResultSet> results = collectResults(statement.get(), rc, errors);
    completeColumns(sql, &results);
    return results;
}

qint64 OdbcConnection::executeWithParameters(const QString &sql, const QVariantList &parameters,
                                             QList<Error> *errors)
{
    const QList<ResultSet> results = executeQuery(sql, parameters, m_commandTimeout, errors);
    // The statement's own count comes last: triggers report theirs before it.
    qint64 changed = 0;
    for (const ResultSet &result : results) {
        if (!result.hasColumns && result.recordsAffected >= 0)
            changed = result.recordsAffected;
    }
    return changed;
}

// Every result of the execution in order. A failure is thrown once the rest of the batch has
// been drained, so that all its diagnostics are in the list and the connection is free.
QList<ResultSet> OdbcConnection::collectResults(SQLHSTMT statement, SQLRETURN rc,
                                                QList<Error> *errors)
{
    QList<ResultSet> results;
    std::optional<QList<Error>> failure;
    for (int count = 0; count < kMaxResults; ++count) {
        if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE) {
            const QList<Error> records = m_diagnostics.read(SQL_HANDLE_STMT, statement);
            // Past a failure, a driver-side complaint only says there is nothing more.
            if (failure && isDriverSide(records))
                break;
            if (errors)
                errors->append(records);
            if (!failure)
                failure = records;
            if (hasLinkFailure(records))
                break;
        } else if (rc == SQL_NO_DATA && count == 0) {
            // A searched statement that touched no row.
            ResultSet result;
            result.recordsAffected = 0;
            results.append(result);
        } else if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO) {
            if (rc == SQL_SUCCESS_WITH_INFO && errors)
                errors->append(m_diagnostics.read(SQL_HANDLE_STMT, statement));
            try {
                ResultSet result = readResult(statement, errors);
                if (!failure)
                    results.append(result);
            } catch (const Exception &e) {
                if (!failure)
                    failure = QList<Error>{e.error()};
                if (e.error().sqlState.startsWith(QLatin1String("08")))
                    break;
            }
        } else if (rc == SQL_NO_DATA) {
            break;
        }
        rc = SQLMoreResults(statement);
        if (rc == SQL_NO_DATA)
            break;
    }
    if (failure)
        m_diagnostics.raise(*failure);
    return results;
}

ResultSet OdbcConnection::readResult(SQLHSTMT statement, QList<Error> *errors)
{
    OdbcResultReader reader(statement, m_diagnostics, errors);
    ResultSet result;
    if (reader.columnCount() > 0) {
        result.hasColumns = true;
        result.columns = reader.describeColumns();
        result.rows = reader.fetchRows();
    } else {
        SQLLEN count = -1;
        if (SQL_SUCCEEDED(SQLRowCount(statement, &count)))
            result.recordsAffected = count;
    }
    return result;
}

// Base tables and key flags of result columns. Asked once every result is read (a SQL Server
// connection serves one command at a time); a failure here leaves the columns as they are
// rather than failing a query that worked.
void OdbcConnection::completeColumns(const QString &sql, QList<ResultSet> *results)
{
    try {
        if (results->size() == 1 && results->first().hasColumns
            && !hasBaseTable(results->first().columns))
            fillFromQueryTable(sql, &results->first().columns);
        else
            markKeys(results);
    } catch (const Exception &) {
    }
    for (ResultSet &result : *results)
        keepFirstOfEachBaseColumn(&result.columns);
}

// Drivers name an alias's base column poorly: FreeTDS names none (the query's own names stand
// for them), SQLite's driver gives the alias itself. A second field claiming a base column
// that an earlier one has ("SELECT *, Cargo AS IdContacto") is left read-only rather than
// trusted to write that column.
void OdbcConnection::keepFirstOfEachBaseColumn(QList<ColumnInfo> *columns)
{
    for (qsizetype i = 1; i < columns->size(); ++i) {
        ColumnInfo &column = (*columns)[i];
        for (qsizetype j = 0; j < i && !column.baseTable.isEmpty(); ++j) {
            const ColumnInfo &earlier = columns->at(j);
            if (earlier.baseTable.compare(column.baseTable, Qt::CaseInsensitive) == 0
                && earlier.baseColumn.compare(column.baseColumn, Qt::CaseInsensitive) == 0) {
                column.baseTable.clear();
                column.baseColumn.clear();
                column.key = false;
            }
        }
    }
}

bool OdbcConnection::hasBaseTable(const QList<ColumnInfo> &columns)
{
    for (const ColumnInfo &column : columns) {
        if (!column.baseTable.isEmpty())
            return true;
    }
    return false;
}

// A driver that names no base table (FreeTDS): a plain one-table query's own columns are that
// table's, with the table's key, identity and nullability.
void OdbcConnection::fillFromQueryTable(const QString &sql, QList<ColumnInfo> *columns)
{
    const QueryTable query = queryTableOf(sql);
    if (query.table.isEmpty())
        return;
    const QList<ColumnInfo> tableColumns = this->tableColumns(query.table, nullptr);
    for (ColumnInfo &column : *columns) {
        if (!query.allColumns && !query.columns.contains(column.name, Qt::CaseInsensitive))
            continue;
        for (const ColumnInfo &base : tableColumns) {
            if (base.name.compare(column.name, Qt::CaseInsensitive) != 0)
                continue;
            column.baseTable = base.baseTable;
            column.baseColumn = base.name;
            column.key = base.key;
            column.autoIncrement = base.autoIncrement;
            column.nullable = base.nullable;
            break;
        }
    }
}

void OdbcConnection::markKeys(QList<ResultSet> *results)
{
    QHash<QString, QStringList> keysByTable;
    for (ResultSet &result : *results) {
        for (ColumnInfo &column : result.columns) {
            if (column.baseTable.isEmpty() || column.baseColumn.isEmpty())
                continue;
            const QString table = column.baseTable.toLower();
            if (!keysByTable.contains(table)) {
                const auto [schema, name] = splitTableName(column.baseTable);
                keysByTable.insert(table, primaryKeys(schema, name, nullptr));
            }
            column.key = keysByTable.value(table).contains(column.baseColumn,
                                                            Qt::CaseInsensitive);
        }
    }
}

QStringList OdbcConnection::primaryKeys(const QString &schema, const QString &table,
                                        QList<Error> *errors)
{
    const OdbcHandle statement = newStatement(0);
    const SQLRETURN rc = SQLPrimaryKeysW(statement.get(), nullptr, 0,
                                         schema.isEmpty() ? nullptr : wide(schema),
                                         schema.isEmpty() ? 0 : SQL_NTS, wide(table), SQL_NTS);
    QStringList keys;
    for (const ResultSet &result : catalogRows(statement.get(), rc, errors)) {
        for (const QVector<QVariant> &row : result.rows)
            keys.append(row.value(3).toString());
    }
    return keys;
}

// The rows of a catalog function (SQLTables, SQLColumns, SQLPrimaryKeys).
QList<ResultSet> OdbcConnection::catalogRows(SQLHSTMT statement, SQLRETURN rc,
                                             QList<Error> *errors)
{
    m_diagnostics.check(rc, SQL_HANDLE_STMT, statement, errors);
    if (rc == SQL_NO_DATA)
        return {};
    return {readResult(statement, errors)};
}

QVariant OdbcConnection::lastIdentity()
{
    QString query;
    if (m_dbms == Dbms::SqlServer)
        query = QStringLiteral("SELECT @@IDENTITY");
    else if (m_dbms == Dbms::Sqlite)
        query = QStringLiteral("SELECT last_insert_rowid()");
    else
        return QVariant(QMetaType::fromType<qint64>()); // no portable way to ask
    const QList<ResultSet> results = execute(query, m_commandTimeout, nullptr);
    for (const ResultSet &result : results) {
        if (result.hasColumns && !result.rows.isEmpty())
            return result.rows.first().value(0);
    }
    return QVariant(QMetaType::fromType<qint64>());
}

void OdbcConnection::beginTransaction(QList<Error> *errors)
{
    requireOpen();
    const SQLRETURN rc = SQLSetConnectAttrW(m_connection.get(), SQL_ATTR_AUTOCOMMIT,
                                            integerAttribute(SQL_AUTOCOMMIT_OFF), 0);
    m_diagnostics.check(rc, m_connection, errors);
    m_inTransaction = true;
}

void OdbcConnection::commit(QList<Error> *errors)
{
    endTransaction(SQL_COMMIT, errors);
}

void OdbcConnection::rollback(QList<Error> *errors)
{
    endTransaction(SQL_ROLLBACK, errors);
}

void OdbcConnection::endTransaction(SQLSMALLINT completion, QList<Error> *errors)
{
    requireOpen();
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, m_connection.get(), completion);
    // Back to one transaction per statement whatever the outcome.
    if (m_inTransaction) {
        SQLSetConnectAttrW(m_connection.get(), SQL_ATTR_AUTOCOMMIT,
                           integerAttribute(SQL_AUTOCOMMIT_ON), 0);
        m_inTransaction = false;
    }
    m_diagnostics.check(rc, m_connection, errors);
}

QString OdbcConnection::defaultDatabase() const
{
    if (!m_open)
        return m_database;
    SQLWCHAR name[256] = {};
    SQLINTEGER length = 0;
    const SQLRETURN rc = SQLGetConnectAttrW(m_connection.get(), SQL_ATTR_CURRENT_CATALOG, name,
                                            sizeof(name), &length);
    const QString current = SQL_SUCCEEDED(rc) ? fromWide(name) : QString();
    return current.isEmpty() ? m_database : current;
}

void OdbcConnection::setDefaultDatabase(const QString &database, QList<Error> *errors)
{
    requireOpen();
    if (database.compare(defaultDatabase(), Qt::CaseInsensitive) == 0)
        return;
    const SQLRETURN rc = SQLSetConnectAttrW(m_connection.get(), SQL_ATTR_CURRENT_CATALOG,
                                            wide(database), SQL_NTS);
    m_diagnostics.check(rc, m_connection, errors);
    m_database = database;
}

QStringList OdbcConnection::tables(QList<Error> *errors)
{
    const OdbcHandle statement = newStatement(0);
    const QString types = QStringLiteral("TABLE,VIEW");
    const SQLRETURN rc = SQLTablesW(statement.get(), nullptr, 0, nullptr, 0, nullptr, 0,
                                    wide(types), SQL_NTS);
    QStringList names;
    for (const ResultSet &result : catalogRows(statement.get(), rc, errors)) {
        for (const QVector<QVariant> &row : result.rows) {
            const QString schema = row.value(1).toString();
            // The servers' own catalogs are no tables of the program.
            if (schema.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0
                || schema.compare(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive) == 0)
                continue;
            const QString name = row.value(2).toString();
            if (m_dbms == Dbms::Sqlite && name.startsWith(QLatin1String("sqlite_")))
                continue;
            names.append(name);
        }
    }
    return names;
}

QList<ColumnInfo> OdbcConnection::tableColumns(const QString &table, QList<Error> *errors)
{
    const auto [schema, name] = splitTableName(table);
    const OdbcHandle statement = newStatement(0);
    const QString schemaPattern = searchPattern(schema);
    const QString tablePattern = searchPattern(name);
    const SQLRETURN rc = SQLColumnsW(statement.get(), nullptr, 0,
                                     schema.isEmpty() ? nullptr : wide(schemaPattern),
                                     schema.isEmpty() ? 0 : SQL_NTS, wide(tablePattern), SQL_NTS,
                                     nullptr, 0);
    const QList<ResultSet> results = catalogRows(statement.get(), rc, errors);

    QList<ColumnInfo> columns;
    QString foundSchema;
    QString foundTable;
    for (const ResultSet &result : results) {
        for (const QVector<QVariant> &row : result.rows) {
            // Patterns may match more than the name: keep the table asked for, in one schema.
            if (row.value(2).toString().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (foundTable.isEmpty()) {
                foundSchema = row.value(1).toString();
                foundTable = row.value(2).toString();
            } else if (row.value(1).toString() != foundSchema) {
                continue;
            }
            const QString typeName = row.value(5).toString();
            const ColumnType type = columnType(SQLSMALLINT(row.value(4).toInt()),
                                               SQLULEN(row.value(6).toLongLong()),
                                               SQLSMALLINT(row.value(8).toInt()), typeName);
            ColumnInfo column;
            column.name = row.value(3).toString();
            column.type = type.adoType;
            column.definedSize = type.definedSize;
            column.precision = type.precision;
            column.scale = type.scale;
            column.baseTable = foundTable;
            column.baseColumn = column.name;
            column.nullable = row.value(10).toInt() != SQL_NO_NULLS;
            column.autoIncrement = typeName.contains(QLatin1String("identity"),
                                                     Qt::CaseInsensitive)
                                   || row.value(22).toString().compare(QLatin1String("YES"),
                                                                       Qt::CaseInsensitive) == 0;
            columns.append(column);
        }
    }
    if (columns.isEmpty())
        return columns;

    const QStringList keys = primaryKeys(foundSchema, foundTable, errors);
    for (ColumnInfo &column : columns)
        column.key = keys.contains(column.name, Qt::CaseInsensitive);
    // SQLite numbers a lone integer key itself (the row id).
    if (m_dbms == Dbms::Sqlite && keys.size() == 1) {
        for (ColumnInfo &column : columns) {
            if (column.key && column.type == adInteger)
                column.autoIncrement = true;
        }
    }
    return columns;
}

// A name as a catalog function's pattern argument: '_' and '%' stand for themselves.
QString OdbcConnection::searchPattern(const QString &name) const
{
    if (m_patternEscape.isEmpty())
        return name;
    QString pattern;
    for (const QChar c : name) {
        if (c == QLatin1Char('_') || c == QLatin1Char('%') || QString(c) == m_patternEscape)
            pattern += m_patternEscape;
        pattern += c;
    }
    return pattern;
}

QString OdbcConnection::quoteName(const QString &name) const
{
    if (m_dbms == Dbms::SqlServer) {
        QString inner = name;
        return QLatin1Char('[') + inner.replace(QLatin1Char(']'), QLatin1String("]]"))
               + QLatin1Char(']');
    }
    QString inner = name;
    return QLatin1Char('"') + inner.replace(QLatin1Char('"'), QLatin1String("\"\""))
           + QLatin1Char('"');
}

QString OdbcConnection::infoText(SQLUSMALLINT type) const
{
    SQLWCHAR text[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(m_connection.get(), type, text, sizeof(text), &length)))
        return QString();
    return fromWide(text);
}

} // namespace ado::odbc
