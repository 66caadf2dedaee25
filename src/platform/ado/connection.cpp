#include "platform/ado/connection.h"
#include "platform/ado/connection_seam.h"

#include "platform/ado/connectiondata.h"
#include "platform/ado/connectionstring.h"
#include "platform/ado/engines.h"
#include "platform/ado/odbc/odbcdriver.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlitedriver.h"

#include <QScopeGuard>

namespace ado {

namespace {

Connection::DriverFactory &driverFactory()
{
    static Connection::DriverFactory factory;
    return factory;
}

[[noreturn]] void raise(Errors &errors, qint32 number, const QString &description,
                        const QString &sqlState = QString())
{
    const Error error{number, description, QStringLiteral("ADO"), sqlState, 0};
    errors.append(error);
    throw Exception(error);
}

bool matches(const QVariantList &criteria, int index, const QString &value)
{
    const QVariant c = criteria.value(index);
    return c.isNull() || c.toString().isEmpty()
           || c.toString().trimmed().compare(value, Qt::CaseInsensitive) == 0;
}

} // namespace

void ConnectionData::requireCommandText(const QString &text)
{
    if (!text.trimmed().isEmpty())
        return;
    errors.clear();
    raise(errors, errc::CommandTextNotSet,
          QStringLiteral("Command text was not set for the command object."));
}

qint32 totalRecordsAffected(const QList<ResultSet> &results)
{
    qint64 total = -1;
    for (const ResultSet &r : results) {
        if (r.recordsAffected >= 0)
            total = qMax<qint64>(total, 0) + r.recordsAffected;
    }
    return qint32(total);
}

Driver &ConnectionData::openDriver(int closedError)
{
    if (!driver || !driver->isOpen()) {
        raise(errors, closedError,
              closedError == errc::ObjectClosed
                  ? QStringLiteral("Operation is not allowed when the object is closed.")
                  : QStringLiteral("The connection cannot be used to perform this operation. "
                                   "It is either closed or invalid in this context."));
    }
    driver->setLockTimeout(commandTimeout);
    return *driver;
}

void ConnectionData::followEngineTransaction()
{
    if (driver && driver->inTransaction() == false)
        transactionLevel = 0;
}

Connection::Connection()
    : d(std::make_shared<ConnectionData>())
{}

QString Connection::connectionString() const { return d->connectionString; }

void Connection::setConnectionString(const QString &text)
{
    if (state() == adStateOpen)
        raise(d->errors, errc::ObjectOpen,
              QStringLiteral("Operation is not allowed when the object is open."));
    d->connectionString = text;
}

int Connection::connectionTimeout() const { return d->connectionTimeout; }
void Connection::setConnectionTimeout(int seconds) { d->connectionTimeout = seconds; }
int Connection::commandTimeout() const { return d->commandTimeout; }
void Connection::setCommandTimeout(int seconds) { d->commandTimeout = seconds; }
int Connection::cursorLocation() const { return d->cursorLocation; }
void Connection::setCursorLocation(int location) { d->cursorLocation = location; }
int Connection::isolationLevel() const { return d->isolationLevel; }
void Connection::setIsolationLevel(int level) { d->isolationLevel = level; }

QString Connection::provider() const
{
    const QString provider = parseConnectionString(d->connectionString).provider;
    return provider.isEmpty() ? QStringLiteral("MSDASQL") : provider;
}

QString Connection::defaultDatabase() const
{
    return state() == adStateOpen ? d->driver->defaultDatabase() : d->defaultDatabase;
}

void Connection::setDefaultDatabase(const QString &database)
{
    if (state() != adStateOpen) {
        d->defaultDatabase = database;
        return;
    }
    d->call([&](QList<Error> *errors) { d->driver->setDefaultDatabase(database, errors); });
}

int Connection::state() const
{
    return d->driver && d->driver->isOpen() ? adStateOpen : adStateClosed;
}

void Connection::open(const QString &connectionString, const QString &user,
                      const QString &password, int)
{
    beginOpen();
    if (!connectionString.isEmpty())
        d->connectionString = connectionString;
    ConnectionInfo cinfo = parseConnectionString(d->connectionString);
    // Open's own user and password win over the same attributes in the text.
    const auto give = [&cinfo](std::initializer_list<const char *> names, const QString &value) {
        for (const char *name : names)
            cinfo.attributes.remove(QString::fromLatin1(name));
        cinfo.attributes.insert(QString::fromLatin1(*names.begin()), value);
    };
    if (!user.isEmpty()) {
        give({"uid", "user id", "user"}, user);
        cinfo.user = user;
    }
    if (!password.isEmpty()) {
        give({"pwd", "password"}, password);
        cinfo.password = password;
    }
    openParsed(cinfo);
}

void Connection::open(const ConnectionInfo &cinfo, int)
{
    beginOpen();
    d->connectionString = cinfo.safeText();
    openParsed(cinfo);
}

void Connection::beginOpen()
{
    if (state() == adStateOpen)
        raise(d->errors, errc::ObjectOpen,
              QStringLiteral("Operation is not allowed when the object is open."));
    d->errors.clear();
}

void Connection::openParsed(const ConnectionInfo &cinfo)
{
    const DriverFactory &factory = driverFactory();
    std::unique_ptr<Driver> driver = factory ? factory(cinfo) : createDefaultDriver(cinfo);
    if (!driver) {
        raise(d->errors, errc::ProviderNotFound,
              QStringLiteral("Provider cannot be found. It may not be properly installed. "
                             "(%1)").arg(cinfo.safeText()),
              QStringLiteral("IM002"));
    }
    const bool timeoutGiven = cinfo.attributes.contains(QStringLiteral("connect timeout"))
                              || cinfo.attributes.contains(QStringLiteral("connection timeout"))
                              || cinfo.attributes.contains(QStringLiteral("timeout"));
    const int timeout = timeoutGiven ? cinfo.connectTimeout : d->connectionTimeout;
    d->call([&](QList<Error> *errors) { driver->open(cinfo, timeout, errors); });
    d->driver = std::move(driver);
    d->transactionLevel = 0;
    if (!d->defaultDatabase.trimmed().isEmpty()) {
        const QString database = d->defaultDatabase;
        d->defaultDatabase.clear();
        setDefaultDatabase(database);
    }
}

void Connection::close()
{
    if (state() != adStateOpen)
        raise(d->errors, errc::ObjectClosed,
              QStringLiteral("Operation is not allowed when the object is closed."));
    d->driver->close();
    d->driver.reset();
    d->transactionLevel = 0;
}

Recordset Connection::execute(const QString &sql, qint32 *recordsAffected, int)
{
    Driver &driver = d->openDriver(errc::ObjectClosed);
    d->requireCommandText(sql);
    QList<ResultSet> results = d->call([&](QList<Error> *errors) {
        return driver.execute(sql, d->commandTimeout, errors);
    });
    if (recordsAffected)
        *recordsAffected = totalRecordsAffected(results);
    return Recordset::fromResults(d, std::move(results), sql);
}

int Connection::beginTrans()
{
    Driver &driver = d->openDriver(errc::ObjectClosed);
    d->followEngineTransaction();
    d->call([&](QList<Error> *errors) { driver.beginTransaction(errors); });
    return ++d->transactionLevel;
}

void Connection::commitTrans()
{
    Driver &driver = d->openDriver(errc::ObjectClosed);
    const auto follow = qScopeGuard([this] { d->followEngineTransaction(); });
    d->call([&](QList<Error> *errors) { driver.commit(errors); });
    d->transactionLevel = qMax(d->transactionLevel - 1, 0);
}

void Connection::rollbackTrans()
{
    Driver &driver = d->openDriver(errc::ObjectClosed);
    const auto follow = qScopeGuard([this] { d->followEngineTransaction(); });
    d->call([&](QList<Error> *errors) { driver.rollback(errors); });
    d->transactionLevel = qMax(d->transactionLevel - 1, 0);
}

Errors &Connection::errors() { return d->errors; }
const Errors &Connection::errors() const { return d->errors; }

Recordset Connection::openSchema(int schema, const QVariantList &criteria)
{
    Driver &driver = d->openDriver(errc::ObjectClosed);
    ResultSet result;
    result.hasColumns = true;
    const auto column = [](const char *name, int type, qint32 size) {
        ColumnInfo info;
        info.name = QString::fromLatin1(name);
        info.type = type;
        info.definedSize = size;
        return info;
    };
    const QString catalog = driver.defaultDatabase();
    if (schema == adSchemaTables) {
        result.columns = {column("TABLE_CATALOG", adVarWChar, 128),
                          column("TABLE_SCHEMA", adVarWChar, 128),
                          column("TABLE_NAME", adVarWChar, 128),
                          column("TABLE_TYPE", adVarWChar, 32)};
        result.rows = RowStore(int(result.columns.size()));
        const QStringList tables = d->call([&](QList<Error> *e) { return driver.tables(e); });
        const QStringList views = d->call([&](QList<Error> *e) { return driver.views(e); });
        for (const QString &table : tables) {
            const QString type = views.contains(table, Qt::CaseInsensitive)
                                     ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
            if (matches(criteria, 2, table) && matches(criteria, 3, type))
                result.rows.appendRow({catalog, QStringLiteral("dbo"), table, type});
        }
    } else if (schema == adSchemaColumns) {
        result.columns = {column("TABLE_CATALOG", adVarWChar, 128),
                          column("TABLE_SCHEMA", adVarWChar, 128),
                          column("TABLE_NAME", adVarWChar, 128),
                          column("COLUMN_NAME", adVarWChar, 128),
                          column("ORDINAL_POSITION", adInteger, 4),
                          column("IS_NULLABLE", adBoolean, 2),
                          column("DATA_TYPE", adSmallInt, 2),
                          column("CHARACTER_MAXIMUM_LENGTH", adInteger, 4)};
        result.rows = RowStore(int(result.columns.size()));
        QStringList tables;
        const QString wanted = criteria.value(2).toString().trimmed();
        if (!wanted.isEmpty())
            tables.append(wanted);
        else
            tables = d->call([&](QList<Error> *e) { return driver.tables(e); });
        for (const QString &table : std::as_const(tables)) {
            const QList<ColumnInfo> columns =
                d->call([&](QList<Error> *e) { return driver.tableColumns(table, e); });
            int ordinal = 0;
            for (const ColumnInfo &c : columns) {
                ++ordinal;
                if (!matches(criteria, 3, c.name))
                    continue;
                const bool text = c.type == adChar || c.type == adWChar || c.type == adVarChar
                                  || c.type == adVarWChar || c.type == adLongVarChar
                                  || c.type == adLongVarWChar;
                result.rows.appendRow({catalog, QStringLiteral("dbo"), table, c.name, ordinal,
                                    c.nullable, c.type,
                                    text ? QVariant(c.definedSize) : nullValue()});
            }
        }
    } else {
        raise(d->errors, errc::NotSupported,
              QStringLiteral("Object or provider is not capable of performing requested "
                             "operation."));
    }
    return Recordset::fromResults(d, {std::move(result)}, QString());
}

Driver *Connection::driver() const
{
    return state() == adStateOpen ? d->driver.get() : nullptr;
}

std::unique_ptr<Driver> Connection::createDefaultDriver(const ConnectionInfo &cinfo)
{
    if (std::unique_ptr<Driver> driver = engineFor(cinfo))
        return driver;
    if (cinfo.kind == ConnectionInfo::Sqlite)
        return std::make_unique<sqlite::SqliteDriver>();
    // Access files have no engine here.
    if (cinfo.provider.contains(u"jet", Qt::CaseInsensitive)
        || cinfo.provider.contains(u"ace.oledb", Qt::CaseInsensitive))
        return nullptr;
    return makeOdbcDriver();
}

void setDriverFactory(Connection::DriverFactory factory)
{
    driverFactory() = std::move(factory);
}

} // namespace ado
