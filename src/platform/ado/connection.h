// `platform/ado` — stands in for ADO. A `Connection` opens an engine (`ado::Driver`). The server
// name "sqlite" selects the embedded engine (`platform/ado/sqlite`) on a file: relative names
// are taken from the program folder, get ".db" when they have no extension, and the server's
// other databases are files beside the main one. Any other text goes to the ODBC engine.
// Recordsets are client-side and static: every row is fetched at open. Changes are written back
// with parameterised INSERT/UPDATE/DELETE on the base table, the row found by its primary key
// when all its columns are in the recordset, otherwise by every base column's original value
// inside a savepoint (a write that would change several equal rows is rolled back and raises
// ADO's "Insufficient key column information"); an empty command text is 0x80040E0C and open()'s
// own user and password win over the connection text's; UPDATE also compares the original values
// of the assigned fields, so a row changed meanwhile gives 0x80040E38 and nothing is
// overwritten. Prepared statements are cached.

#pragma once

#include "platform/ado/types.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace ado {

class Recordset;
class Driver;
struct ConnectionData;
struct ConnectionInfo;

// The connection's error list: describes the last operation only (cleared when one starts).
class Errors
{
public:
    int count() const { return int(m_list.size()); }
    bool isEmpty() const { return m_list.isEmpty(); }
    const Error &item(int index) const { return m_list.at(index); }
    const QList<Error> &list() const { return m_list; }
    void clear() { m_list.clear(); }
    void append(const Error &error) { m_list.append(error); }

private:
    QList<Error> m_list;
};

// An ADO connection. A handle: copies share one connection, as VB object references do.
// Operations that fail throw ado::Exception, and a failed execution also leaves its entries in
// errors(). Passwords never appear in error texts.
class Connection
{
public:
    Connection();

    QString connectionString() const;
    void setConnectionString(const QString &text);
    int connectionTimeout() const;
    void setConnectionTimeout(int seconds);
    int commandTimeout() const;
    void setCommandTimeout(int seconds);
    int cursorLocation() const;
    void setCursorLocation(int location);
    // Kept for the program to read back; the SQLite engine reads committed data whatever it is.
    int isolationLevel() const;
    void setIsolationLevel(int level);
    QString provider() const;
    QString defaultDatabase() const;
    void setDefaultDatabase(const QString &database);
    int state() const;

    // Empty arguments take the stored connection string; user and password, when given, are
    // added to it as ADO does.
    void open(const QString &connectionString = QString(), const QString &user = QString(),
              const QString &password = QString(), int options = -1);
    // Opens what the program built itself; connectionString() then reads the masked text.
    void open(const ConnectionInfo &cinfo, int options = -1);
    void close();

    // Runs a statement or a batch. The result is the first result set that has columns (a
    // closed recordset when none has).
    Recordset execute(const QString &sql, qint32 *recordsAffected = nullptr, int options = -1);

    int beginTrans();
    void commitTrans();
    void rollbackTrans();

    Errors &errors();
    const Errors &errors() const;

    // Table list (TABLE_NAME, TABLE_TYPE) or column list (TABLE_NAME, COLUMN_NAME, DATA_TYPE,
    // CHARACTER_MAXIMUM_LENGTH, IS_NULLABLE, ORDINAL_POSITION); criteria as ADO's
    // (catalog, schema, table[, column]); a Null or empty criterion matches everything.
    Recordset openSchema(int schema, const QVariantList &criteria = QVariantList());

    bool operator==(const Connection &other) const { return d == other.d; }
    bool operator!=(const Connection &other) const { return d != other.d; }

    // The engine behind an open connection (recordsets use it); null while closed.
    Driver *driver() const;

    // The engine for a parsed connection text: SQLite for server "sqlite", ODBC otherwise.
    using DriverFactory = std::function<std::unique_ptr<Driver>(const ConnectionInfo &)>;
    static std::unique_ptr<Driver> createDefaultDriver(const ConnectionInfo &cinfo);

private:
    // Both opens refuse an open connection and start with no errors.
    void beginOpen();
    void openParsed(const ConnectionInfo &cinfo);

    friend class Recordset;
    friend class Command;
    std::shared_ptr<ConnectionData> d;
};

} // namespace ado
