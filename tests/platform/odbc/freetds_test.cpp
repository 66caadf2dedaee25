// SQL Server through FreeTDS, against local stand-ins: a closed port, a listener that drops
// the link, and a small TDS server that logs in and answers batches.
#include "faketdsserver.h"
#include "tdstokens.h"

#include "platform/ado/connectionstring.h"
#include "platform/ado/driver.h"
#include "platform/ado/exception.h"
#include "platform/ado/odbc/odbcdriver.h"
#include "platform/text/currency.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ado;

namespace {

// Characters that would break a careless connection text.
const QString kPassword = QStringLiteral("Pw;s3cr}=t{!");

// The connection data shared by the tests. The time-out is given twice, as a field and as a
// connection text attribute, with the same value; the password is the awkward one, so each open
// that uses this data also exercises its quoting.
ConnectionInfo cinfoFor(const QString &server)
{
    ConnectionInfo cinfo;
    cinfo.kind = ConnectionInfo::SqlServer;
    cinfo.server = server;
    cinfo.database = QStringLiteral("GESTION");
    cinfo.user = QStringLiteral("GESTION");
    cinfo.password = kPassword;
    cinfo.connectTimeout = 2;
    cinfo.attributes.insert(QStringLiteral("connect timeout"), QStringLiteral("2"));
    return cinfo;
}

// A port on which nothing listens.
quint16 closedPort()
{
    // The system assigns a free port to the bound socket, and closing it frees the number again.
    // As listen() is never called, a later connect to that port is refused at once, unless another
    // process takes it in between.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// The open fails as a broken link: E_FAIL thrown, native 11 with a class 08 state first in
// the list, within the connect time-out, and no password anywhere.
void expectLinkFailure(Driver &driver, const ConnectionInfo &cinfo)
{
    QList<Error> errors;
    QElapsedTimer clock;
    clock.start();
    try {
        driver.open(cinfo, 2, &errors);
        // FAIL() returns from this helper, not from the test that called it, so the caller still
        // runs its next steps.
        FAIL() << "opened";
    } catch (const Exception &e) {
        EXPECT_EQ(e.number(), errc::Fail);
        EXPECT_EQ(e.error().nativeError, native::BrokenConnection);
        EXPECT_FALSE(e.description().contains(kPassword));
    }
    // The 2 seconds of the connect time-out plus one second of slack for a slow machine.
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.first().nativeError, native::BrokenConnection);
    EXPECT_TRUE(errors.first().sqlState.startsWith(QLatin1String("08")))
        << errors.first().sqlState.toStdString();
    for (const Error &error : errors)
        EXPECT_FALSE(error.description.contains(kPassword));
    // A failed open must leave the driver closed, since the calling test opens the same object
    // again.
    EXPECT_FALSE(driver.isOpen());
}

class FreeTds : public ::testing::Test
{
protected:
    // Kept out of the fixture's constructor so that a test can install its handler first; any
    // statement sent during the open then already meets that handler.
    void open()
    {
        m_driver->open(cinfoFor(m_server.address()), 2, &m_errors);
    }
    QList<ResultSet> run(const QString &sql, int timeout = 5)
    {
        // Drops the messages of the open and of earlier runs, so the list describes this command
        // alone. As a member it also stays readable after execute() has thrown.
        m_errors.clear();
        return m_driver->execute(sql, timeout, &m_errors);
    }

    // Declared before the driver, and so destroyed after it: the driver can close its connection
    // while the server is still running.
    FakeTdsServer m_server;
    std::unique_ptr<Driver> m_driver = makeOdbcDriver();
    QList<Error> m_errors;
};

} // namespace

TEST(FreeTdsFailures, RefusedAndDroppedConnectionsAreBrokenLinks)
{
    // One driver goes through all three opens, which shows that a failed attempt leaves nothing
    // behind that blocks the next.
    auto driver = makeOdbcDriver();
    expectLinkFailure(*driver, cinfoFor(QStringLiteral("127.0.0.1,%1").arg(closedPort())));

    FakeTdsServer dropping(FakeTdsServer::Mode::DropOnAccept);
    expectLinkFailure(*driver, cinfoFor(dropping.address()));

    // Once the server answers, the same engine connects.
    dropping.setMode(FakeTdsServer::Mode::Answer);
    QList<Error> errors;
    // Same server object and same port as the failure just above; just the mode has changed.
    driver->open(cinfoFor(dropping.address()), 2, &errors);
    EXPECT_TRUE(driver->isOpen());
    EXPECT_EQ(driver->defaultDatabase().toStdString(), "GESTION");
    EXPECT_EQ(dropping.loginUser().toStdString(), "GESTION");
    // The server decodes the password from the log-in message, so this compares what crossed the
    // wire. A semicolon or brace misread in the connection text would cut or alter it.
    EXPECT_EQ(dropping.loginPassword().toStdString(), kPassword.toStdString());
}

TEST(FreeTdsFailures, RefusedLoginKeepsTheServersNumber)
{
    FakeTdsServer server(FakeTdsServer::Mode::RefuseLogin);
    auto driver = makeOdbcDriver();
    QList<Error> errors;
    try {
        driver->open(cinfoFor(server.address()), 2, &errors);
        FAIL() << "opened";
    } catch (const Exception &e) {
        EXPECT_EQ(e.number(), errc::Fail);
        // The link itself works here, so the error must carry the server's own number and not the
        // one for a broken connection.
        EXPECT_EQ(e.error().nativeError, 18456);
    }
    ASSERT_FALSE(errors.isEmpty());
    for (const Error &error : errors)
        EXPECT_FALSE(error.description.contains(kPassword));
}

TEST_F(FreeTds, BatchResultsComeBackInOrder)
{
    using tds::Column;
    // Batches other than the test's own get an empty success, so that a statement the driver might
    // add cannot receive the prepared results.
    m_server.setHandler([](const QString &sql) -> QByteArray {
        if (!sql.startsWith(QLatin1String("INSERT")))
            return tds::done(tds::DoneFinal);
        // One answer for three statements: a count of 1, a row set closed by a count of 2, and a
        // count of 3. DoneMore tells the client to keep reading; without it on the first two
        // DONEs, the rest would not be taken as part of this batch. The message between them
        // checks that it disturbs neither neighbour.
        return tds::done(tds::DoneCount | tds::DoneMore, 1)
               + tds::message(5701, 0, QStringLiteral("Changed database context."), true)
               + tds::resultSet({{QStringLiteral("id"), Column::Int},
                                 {QStringLiteral("Nombre"), Column::NVarChar},
                                 {QStringLiteral("Saldo"), Column::Money},
                                 {QStringLiteral("Cantidad"), Column::Decimal, 18, 0}},
                                {{7, QStringLiteral("Peña"), QStringLiteral("-12.5"), 3},
                                 {QVariant(), QVariant(), QVariant(), QVariant()}})
               + tds::done(tds::DoneCount | tds::DoneMore, 2)
               + tds::done(tds::DoneCount, 3);
    });
    open();
    const QList<ResultSet> results =
        run(QStringLiteral("INSERT INTO T VALUES (1) SELECT * FROM T UPDATE T SET a = 1"));
    // Three and not more: the informational message makes no result of its own, and the DONE after
    // the rows belongs to the row set.
    ASSERT_EQ(results.size(), 3);
    EXPECT_FALSE(results.at(0).hasColumns);
    EXPECT_EQ(results.at(0).recordsAffected, 1);
    EXPECT_EQ(results.at(2).recordsAffected, 3);

    const ResultSet &rows = results.at(1);
    ASSERT_TRUE(rows.hasColumns);
    ASSERT_EQ(rows.columns.size(), 4);
    EXPECT_EQ(rows.columns.at(0).type, adInteger);
    EXPECT_EQ(rows.columns.at(1).type, adVarWChar);
    EXPECT_EQ(rows.columns.at(2).type, adCurrency);
    EXPECT_EQ(rows.columns.at(3).type, adNumeric);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows.at(0).at(0), QVariant(7));
    EXPECT_EQ(rows.rows.at(0).at(1).toString(), QStringLiteral("Peña"));
    // Compared as a Currency, so the amount must arrive as an exact value of that type and not as
    // a double or a text.
    EXPECT_EQ(rows.rows.at(0).at(2).value<text::Currency>(), text::Currency::fromString("-12.5"));
    // A decimal with scale 0 is expected as a 64-bit integer, unlike the plain int of the first
    // column.
    EXPECT_EQ(rows.rows.at(0).at(3), QVariant(qint64(3)));
    // A NULL must be a typed null, valid and null at once. A default QVariant is null but not
    // valid, so it would fail here; that tells a NULL from a cell that was never filled.
    for (const QVariant &value : rows.rows.at(1))
        EXPECT_TRUE(value.isValid() && value.isNull());

    // The server's informational message reaches the list of a run that succeeded.
    ASSERT_FALSE(m_errors.isEmpty());
    EXPECT_EQ(m_errors.first().nativeError, 5701);
}

TEST_F(FreeTds, AFailureInABatchIsThrownWithEveryMessageListed)
{
    m_server.setHandler([](const QString &sql) -> QByteArray {
        if (!sql.startsWith(QLatin1String("UPDATE")))
            return tds::done(tds::DoneFinal);
        // The first statement succeeds and the next two fail. The first error's DONE also has
        // DoneMore, so the client has to read on past a failure to find the second one.
        return tds::done(tds::DoneCount | tds::DoneMore, 1)
               + tds::message(208, 16, QStringLiteral("Invalid object name 'NO_EXISTE'."))
               + tds::done(tds::DoneError | tds::DoneMore)
               + tds::message(2627, 14, QStringLiteral("Violation of PRIMARY KEY constraint."))
               + tds::done(tds::DoneError);
    });
    open();
    try {
        run(QStringLiteral("UPDATE T SET a = 1 SELECT * FROM NO_EXISTE INSERT INTO T VALUES (1)"));
        FAIL() << "the batch succeeded";
    } catch (const Exception &e) {
        // The exception stands for the first failure, the missing table, although the duplicate
        // key comes later in the same answer.
        EXPECT_EQ(e.number(), errc::NoTable);
        EXPECT_EQ(e.error().nativeError, native::NoSuchTable);
    }
    QList<qint32> natives;
    for (const Error &error : m_errors)
        natives.append(error.nativeError);
    // Both errors in the order sent, and nothing else: the successful count adds no entry. A
    // driver that stopped at the first error would leave one.
    EXPECT_EQ(natives, (QList<qint32>{native::NoSuchTable, native::DuplicateKey}));

    // The connection is free for the next command.
    EXPECT_NO_THROW(run(QStringLiteral("SELECT 1")));
}

TEST_F(FreeTds, ALinkLostInAQueryIsNative11AndAReconnectWorks)
{
    // The marker word picks the batch that loses its link; others get one row, so the same handler
    // also serves the query after the reconnect.
    m_server.setHandler([](const QString &sql) -> QByteArray {
        if (sql.contains(QLatin1String("PERDIDA")))
            return FakeTdsServer::drop();
        return tds::resultSet({{QStringLiteral("n"), tds::Column::Int}}, {{2}})
               + tds::done(tds::DoneCount, 1);
    });
    open();
    QElapsedTimer clock;
    clock.start();
    try {
        run(QStringLiteral("SELECT * FROM PERDIDA"));
        FAIL() << "the query survived a dropped link";
    } catch (const Exception &e) {
        EXPECT_EQ(e.number(), errc::Fail);
        EXPECT_EQ(e.error().nativeError, native::BrokenConnection);
    }
    // The loss must be noticed when the socket closes; waiting for the 5-second query time-out
    // would exceed this limit.
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_FALSE(m_errors.isEmpty());
    EXPECT_EQ(m_errors.first().nativeError, native::BrokenConnection);
    EXPECT_TRUE(m_errors.first().sqlState.startsWith(QLatin1String("08")))
        << m_errors.first().sqlState.toStdString();

    // The driver is closed explicitly before it opens again; the new log-in reaches the same
    // server, which went back to accepting after the drop.
    m_driver->close();
    open();
    const QList<ResultSet> results = run(QStringLiteral("SELECT 2"));
    ASSERT_EQ(results.size(), 1);
    // QList::value() returns a default for a missing row or cell, so a shortfall fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(results.first().rows.value(0).value(0), QVariant(2));
    // One log-in from each open() proves that the second query ran on a new connection.
    EXPECT_EQ(m_server.logins(), 2);
}

TEST_F(FreeTds, ASilentServerTimesOutAndTheConnectionGoesOn)
{
    // The empty answer keeps the link up but silent, so the client's own time-out has to end the
    // wait. If the client then sends an attention, the server acknowledges it.
    m_server.setHandler([](const QString &sql) -> QByteArray {
        if (sql.contains(QLatin1String("WAITFOR")))
            return QByteArray(); // never answers
        return tds::done(tds::DoneCount, 4);
    });
    open();
    QElapsedTimer clock;
    clock.start();
    try {
        run(QStringLiteral("WAITFOR DELAY '00:10'"), 1);
        FAIL() << "no time-out";
    } catch (const Exception &e) {
        EXPECT_EQ(e.number(), errc::Timeout);
    }
    // The time-out is 1 second; the remaining 3 leave room for the cancel to be sent and
    // acknowledged.
    EXPECT_LT(clock.elapsed(), 4000);
    // Runs on the same connection, with no close or open between. The count of 4 must be this
    // statement's own, so nothing of the cancelled query may be left unread in front of it.
    EXPECT_EQ(run(QStringLiteral("UPDATE T SET a = 1")).value(0).recordsAffected, 4);
}

TEST_F(FreeTds, SqlServerDialect)
{
    m_server.setHandler([](const QString &sql) -> QByteArray {
        // Cuts the name out of the brackets: "USE [OTRA]" without its first 5 characters is
        // "OTRA]", and without the last one "OTRA". The reply then announces that database as the
        // server would.
        if (sql.startsWith(QLatin1String("USE [")))
            return tds::databaseChange(sql.mid(5).chopped(1)) + tds::done(tds::DoneFinal);
        // The identity is sent as a decimal of precision 38 and scale 0 in an unnamed column, yet
        // lastIdentity() must give it as a 64-bit integer.
        if (sql == QLatin1String("SELECT @@IDENTITY")) {
            return tds::resultSet({{QString(), tds::Column::Decimal, 38, 0}}, {{42}})
                   + tds::done(tds::DoneCount, 1);
        }
        return tds::done(tds::DoneFinal);
    });
    open();
    // Just the closing bracket is doubled, as it would otherwise end the quoted name early; the
    // space needs no escape inside brackets.
    EXPECT_EQ(m_driver->quoteName(QStringLiteral("Mi ]tabla")), QStringLiteral("[Mi ]]tabla]"));
    EXPECT_EQ(m_driver->lastIdentity(), QVariant(qint64(42)));
    EXPECT_TRUE(m_server.batches().contains(QStringLiteral("SELECT @@IDENTITY")));
    m_driver->setDefaultDatabase(QStringLiteral("OTRA"), &m_errors);
    // The change must be the last batch seen, so the driver may not send another after it. The
    // connection was opened on GESTION, so the new name below can come just from this step.
    EXPECT_EQ(m_server.batches().last().toStdString(), "USE [OTRA]");
    EXPECT_EQ(m_driver->defaultDatabase().toStdString(), "OTRA");
}

// FreeTDS names no base table: the engine finds it in a one-table query, with the key and the
// identity from the catalog, so that the row can be written back.
TEST_F(FreeTds, AOneTableQueryKnowsItsBaseTable)
{
    using tds::Column;
    // The layout of the sp_columns result. The rows further down are matched to it by position, so
    // each needs 11 values in this order.
    const QList<Column> catalogColumns = {
        {QStringLiteral("TABLE_QUALIFIER"), Column::NVarChar},
        {QStringLiteral("TABLE_OWNER"), Column::NVarChar},
        {QStringLiteral("TABLE_NAME"), Column::NVarChar},
        {QStringLiteral("COLUMN_NAME"), Column::NVarChar},
        {QStringLiteral("DATA_TYPE"), Column::Int},
        {QStringLiteral("TYPE_NAME"), Column::NVarChar},
        {QStringLiteral("PRECISION"), Column::Int},
        {QStringLiteral("LENGTH"), Column::Int},
        {QStringLiteral("SCALE"), Column::Int},
        {QStringLiteral("RADIX"), Column::Int},
        {QStringLiteral("NULLABLE"), Column::Int},
    };
    // The layout of the sp_pkeys result, with one row for each column of the key; KEY_SEQ gives
    // its place in a key of several columns.
    const QList<Column> keyColumns = {
        {QStringLiteral("TABLE_QUALIFIER"), Column::NVarChar},
        {QStringLiteral("TABLE_OWNER"), Column::NVarChar},
        {QStringLiteral("TABLE_NAME"), Column::NVarChar},
        {QStringLiteral("COLUMN_NAME"), Column::NVarChar},
        {QStringLiteral("KEY_SEQ"), Column::Int},
        {QStringLiteral("PK_NAME"), Column::NVarChar},
    };
    // Captures by copy: the handler is kept in the fixture's server and runs on its thread, and
    // the server outlives this test's local lists.
    m_server.setHandler([=](const QString &sql) -> QByteArray {
        // The server puts "RPC " before a procedure's name, which keeps catalog calls apart from
        // batch text. In the rows, "int identity" marks the automatic column, and NULLABLE is 0
        // for idCuenta and 1 for Nombre.
        if (sql == QLatin1String("RPC sp_columns")) {
            return tds::resultSet(catalogColumns,
                                  {{"GESTION", "dbo", "MA_CUENTAS", "idCuenta", 4,
                                    "int identity", 10, 4, 0, 10, 0},
                                   {"GESTION", "dbo", "MA_CUENTAS", "Nombre", -9, "nvarchar",
                                    60, 120, QVariant(), QVariant(), 1}})
                   + tds::procedureEnd(2);
        }
        if (sql == QLatin1String("RPC sp_pkeys")) {
            return tds::resultSet(keyColumns, {{"GESTION", "dbo", "MA_CUENTAS", "idCuenta", 1,
                                                "PK_MA_CUENTAS"}})
                   + tds::procedureEnd(1);
        }
        if (!sql.startsWith(QLatin1String("SELECT")))
            return tds::done(tds::DoneFinal);
        // Carries column names but no table. Two of the names, idCuenta and Nombre, are also in
        // the catalog rows above; Alias and Calculado are not, and that is what can tell them
        // apart.
        return tds::resultSet({{QStringLiteral("idCuenta"), Column::Int},
                               {QStringLiteral("Nombre"), Column::NVarChar},
                               {QStringLiteral("Alias"), Column::NVarChar},
                               {QStringLiteral("Calculado"), Column::NVarChar}},
                              {{1, "Uno", "Uno", "UNO"}})
               + tds::done(tds::DoneCount, 1);
    });
    open();
    // Still a query on one table, but with much that could mislead a search for its name: TOP, a
    // star with a table alias, a function call, an owner prefix, a lock hint and an ORDER BY.
    const QList<ResultSet> results = run(QStringLiteral(
        "SELECT TOP 10 c.*, Nombre AS Alias, UPPER(Nombre) AS Calculado FROM dbo.MA_CUENTAS c"
        " WITH (NOLOCK) WHERE idCuenta > 0 ORDER BY Nombre"));
    // The catalog calls are the driver's own business; their rows must not show up among the
    // caller's results.
    ASSERT_EQ(results.size(), 1);
    const QList<ColumnInfo> &columns = results.first().columns;
    ASSERT_EQ(columns.size(), 4);
    EXPECT_EQ(columns.at(0).baseTable.toStdString(), "MA_CUENTAS");
    // The key comes from the sp_pkeys row; the two checks after it rest on the type name and the
    // NULLABLE value from sp_columns.
    EXPECT_TRUE(columns.at(0).key);
    EXPECT_TRUE(columns.at(0).autoIncrement);
    EXPECT_FALSE(columns.at(0).nullable);
    EXPECT_EQ(columns.at(1).baseTable.toStdString(), "MA_CUENTAS");
    EXPECT_EQ(columns.at(1).baseColumn.toStdString(), "Nombre");
    EXPECT_FALSE(columns.at(1).key);
    EXPECT_TRUE(columns.at(2).baseTable.isEmpty()) << "an alias is read-only";
    EXPECT_TRUE(columns.at(3).baseTable.isEmpty()) << "a computed column is read-only";

    // The catalog itself, as the write-back asks for it.
    const QList<ColumnInfo> table = m_driver->tableColumns(QStringLiteral("MA_CUENTAS"),
                                                           &m_errors);
    // Two columns, as in the catalog rows, and not the four of the query: the aliased and computed
    // ones are no part of the table.
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table.at(1).type, adVarWChar);
    // The size counts characters, so it is the PRECISION of 60 and not the LENGTH of 120 bytes.
    EXPECT_EQ(table.at(1).definedSize, 60);
}
