#include "platform/ado/connection_seam.h"
#include "platform/ado/connection.h"
#include "platform/ado/connectionstring.h"
#include "platform/ado/driver.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "platform/text/currency.h"
#include "tests/support/db/refusals.h"
#include "tests/support/db/rows.h"
#include "tests/support/db/testdatabase.h"

#include <QDateTime>

#include <limits>

#include <gtest/gtest.h>

using namespace ado;
using refusals::failure;
using rows::column;
using rows::scalar;

namespace {

int count(Connection &c, const QString &sql)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) ") + sql).toInt();
}

// Journal rows: two balanced entries and one dated long ago.
void journal(TestDatabase &db)
{
    const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
    const QString old = QDateTime::currentDateTime().addDays(-90).toString("yyyy-MM-dd HH:mm:ss");
    db.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (NroAsiento, Fecha, Cuenta, Debe, Haber) "
                           "VALUES (1, '%1', 'A', 0.1, 0), (1, '%1', 'B', 0.2, 0), "
                           "(1, '%1', 'C', 0, 0.3), (2, '%2', 'A', 10.05, 0), "
                           "(2, '%2', 'C', 0, 10.05)").arg(now, old));
}

} // namespace

TEST(SqlTypes, TextLiteralsAreDatesOnlyInADateContext)
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('1/2/03', '31/12/2024')");
    EXPECT_EQ(column(c, "SELECT CODIGO FROM MA_CUENTAS"), QStringList{"1/2/03"});
    c.execute("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('CIERRE', '31/12/2024')");
    EXPECT_EQ(scalar(c, "SELECT Valor FROM TA_CONFIGURACION WHERE Valor = '31/12/2024'"),
              QVariant("31/12/2024"));
    // The same through a recordset.
    Recordset rs;
    rs.open("SELECT * FROM TA_CONFIGURACION WHERE 1 = 0", c, adOpenStatic, adLockOptimistic);
    rs.addNew();
    rs.field("Clave").setValue(QString("APERTURA"));
    rs.field("Valor").setValue(QString("01/01/2024"));
    rs.update();
    EXPECT_EQ(count(c, "FROM TA_CONFIGURACION WHERE Valor = '01/01/2024'"), 1);
    EXPECT_EQ(scalar(c, "SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'APERTURA'"),
              QVariant("01/01/2024"));
    // Date contexts: a date column, BETWEEN, a date function, the unseparated form.
    c.execute("INSERT INTO MV_ASIENTOS (Fecha, Cuenta) VALUES ('31/12/2024', 'A'), "
              "('20250115', 'B')");
    EXPECT_EQ(column(c, "SELECT Cuenta FROM MV_ASIENTOS WHERE Fecha = '20241231'"),
              QStringList{"A"});
    EXPECT_EQ(count(c, "FROM MV_ASIENTOS WHERE Fecha BETWEEN '1/1/2025' AND '31/1/2025'"), 1);
    EXPECT_EQ(scalar(c, "SELECT DATEDIFF(dd, '30/12/2024', '20241231')").toInt(), 1);
    EXPECT_EQ(scalar(c, "SELECT Fecha FROM MV_ASIENTOS WHERE Cuenta = 'B'").toDateTime(),
              QDateTime(QDate(2025, 1, 15), QTime(0, 0)));
    // Outside a date context a date-like text stays the text.
    EXPECT_EQ(scalar(c, "SELECT '31/12/2024'"), QVariant("31/12/2024"));
}

TEST(SqlTypes, DateArithmeticCountsDays)
{
    TestDatabase db;
    journal(db);
    Connection &c = db.connection();
    EXPECT_EQ(count(c, "FROM MV_ASIENTOS WHERE Fecha >= GETDATE() - 30"), 3);
    EXPECT_EQ(count(c, "FROM MV_ASIENTOS WHERE Fecha + 30 < GETDATE()"), 2);
    const QDateTime tomorrow = scalar(c, "SELECT MAX(Fecha) + 1 FROM MV_ASIENTOS").toDateTime();
    EXPECT_EQ(tomorrow.date(), QDate::currentDate().addDays(1));
    const struct { const char *sql; QVariant expected; } casts[] = {
        {"SELECT CAST('17/12/2024 10:30' AS DATETIME)",
         QDateTime(QDate(2024, 12, 17), QTime(10, 30))},
        {"SELECT CAST('17/12/2024 10:30' AS DATE)", QDateTime(QDate(2024, 12, 17), QTime(0, 0))},
        {"SELECT CAST('2024-12-17 10:30:29' AS SMALLDATETIME)",
         QDateTime(QDate(2024, 12, 17), QTime(10, 30))},
        {"SELECT CAST('2024-12-17 10:30:30' AS SMALLDATETIME)",
         QDateTime(QDate(2024, 12, 17), QTime(10, 31))},
        {"SELECT CAST(2.5 AS INT)", 2},
        {"SELECT CAST(CAST(2.5 AS MONEY) AS INT)", 3},
        {"SELECT CAST('12' AS INT) + 1", 13},
        {"SELECT CAST(1234.5 AS VARCHAR(10))", "1234.5"},
        {"SELECT CAST(1.005 AS DECIMAL(10,2))", QVariant::fromValue(text::Currency::fromString("1.01"))},
    };
    for (const auto &k : casts)
        EXPECT_EQ(scalar(c, QString::fromUtf8(k.sql)), k.expected) << k.sql;
    // date - date is a datetime: the difference counted from 1 Jan 1900.
    EXPECT_EQ(scalar(c, "SELECT CAST('20240103 12:00' AS DATETIME) - CAST('20240101' AS "
                        "DATETIME)"), QDateTime(QDate(1900, 1, 3), QTime(12, 0)));
    c.execute("INSERT INTO MV_ASIENTOS (NroAsiento, Fecha) VALUES (9, '20240301 06:00'), "
              "(9, '20240101')");
    Recordset span = c.execute("SELECT MAX(Fecha) - MIN(Fecha) FROM MV_ASIENTOS "
                               "WHERE NroAsiento = 9");
    EXPECT_EQ(span.field(0).type(), adDBTimeStamp);
    EXPECT_EQ(span.field(0).value(), QDateTime(QDate(1900, 3, 2), QTime(6, 0)));
}

TEST(SqlTypes, AmountsComputeInDecimal)
{
    TestDatabase db;
    journal(db);
    Connection &c = db.connection();
    const auto amount = [](const char *text) {
        return QVariant::fromValue(text::Currency::fromString(QString::fromUtf8(text)));
    };
    EXPECT_EQ(scalar(c, "SELECT SUM(Debe) FROM MV_ASIENTOS WHERE NroAsiento = 1"), amount("0.3"));
    EXPECT_EQ(count(c, "FROM MV_ASIENTOS WHERE Debe + 0.2 = 0.3"), 1);
    EXPECT_EQ(scalar(c, "SELECT CASE WHEN 0.1 + 0.2 = 0.3 THEN 1 ELSE 0 END").toInt(), 1);
    // Balanced entries are balanced.
    EXPECT_EQ(count(c, "FROM (SELECT NroAsiento FROM MV_ASIENTOS GROUP BY NroAsiento "
                       "HAVING SUM(Debe) = SUM(Haber)) x"), 2);
    EXPECT_EQ(count(c, "FROM MV_ASIENTOS WHERE Debe * 3 = 0.3"), 1);
    // Stored results gain no binary noise.
    c.execute("UPDATE MV_ASIENTOS SET Haber = Debe + 0.2 WHERE Cuenta = 'A' AND NroAsiento = 1");
    EXPECT_EQ(scalar(c, "SELECT CONVERT(VARCHAR(30), Haber, 2) FROM MV_ASIENTOS "
                        "WHERE Cuenta = 'A' AND NroAsiento = 1"), QVariant("0.3000"));
}

TEST(SqlTypes, ResultTypesFollowTheExpression)
{
    TestDatabase db;
    journal(db);
    Connection &c = db.connection();
    const struct { const char *sql; int type; } cases[] = {
        {"SELECT CONVERT(VARCHAR(19), Fecha, 120) FROM MV_ASIENTOS", adVarChar},
        {"SELECT CONVERT(NVARCHAR(19), Fecha, 120) FROM MV_ASIENTOS", adVarWChar},
        {"SELECT SUM(Debe) FROM MV_ASIENTOS", adCurrency},
        {"SELECT SUM(Debe) FROM MV_ASIENTOS WHERE 1 = 0", adCurrency},
        {"SELECT ISNULL(SUM(Debe), 0) FROM MV_ASIENTOS WHERE 1 = 0", adCurrency},
        {"SELECT MAX(Haber) FROM MV_ASIENTOS", adCurrency},
        {"SELECT GETDATE()", adDBTimeStamp},
        {"SELECT DATEADD(dd, 1, Fecha) FROM MV_ASIENTOS", adDBTimeStamp},
        {"SELECT NroAsiento * 2 + 1 FROM MV_ASIENTOS", adInteger},
        {"SELECT COUNT_BIG(*) FROM MV_ASIENTOS", adBigInt},
    };
    for (const auto &k : cases) {
        Recordset rs = c.execute(QString::fromUtf8(k.sql));
        EXPECT_EQ(rs.field(0).type(), k.type) << k.sql;
    }
    EXPECT_EQ(column(c, "SELECT CONVERT(NVARCHAR, Debe) FROM MV_ASIENTOS ORDER BY Id"),
              (QStringList{"0.10", "0.20", "0.00", "10.05", "0.00"}));
    EXPECT_EQ(scalar(c, "SELECT NroAsiento / 2 FROM MV_ASIENTOS WHERE Cuenta = 'B'"), QVariant(0));
}

TEST(SqlTypes, TextsMeetingNumbersAreConverted)
{
    TestDatabase db;
    db.exec("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('   1'), ('2')");
    Connection &c = db.connection();
    EXPECT_EQ(column(c, "SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO = 1"), QStringList{"   1"});
    EXPECT_EQ(column(c, "SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO IN (1, 3)"),
              QStringList{"   1"});
    EXPECT_EQ(column(c, "SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO NOT IN (1, 3)"),
              QStringList{"2"});
    db.exec("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('X1')");
    EXPECT_EQ(failure(c, "SELECT CODIGO FROM MA_CUENTAS WHERE CODIGO = 1").nativeError, 245);
}

TEST(SqlTypes, TransactSqlFormsRun)
{
    TestDatabase db;
    journal(db);
    db.exec("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('A', 'Caja'), ('B', 'Banco'), "
            "('C', 'Ventas')");
    Connection &c = db.connection();
    Recordset rs = c.execute("SELECT Nombre = Descripcion, 'Código' = CODIGO FROM MA_CUENTAS "
                             "WHERE CODIGO = 'A'");
    EXPECT_EQ(rs.field("Nombre").value(), QVariant("Caja"));
    EXPECT_EQ(rs.field(QString::fromUtf8("Código")).value(), QVariant("A"));

    c.execute("UPDATE MV_ASIENTOS SET Detalle = MA_CUENTAS.Descripcion FROM MV_ASIENTOS "
              "JOIN MA_CUENTAS ON MA_CUENTAS.CODIGO = MV_ASIENTOS.Cuenta WHERE NroAsiento = 1");
    EXPECT_EQ(column(c, "SELECT Detalle FROM MV_ASIENTOS WHERE NroAsiento = 1 ORDER BY Id"),
              (QStringList{"Caja", "Banco", "Ventas"}));
    c.execute("UPDATE a SET a.Detalle = m.CODIGO + '-' + m.Descripcion FROM MV_ASIENTOS a "
              "INNER JOIN MA_CUENTAS m ON m.CODIGO = a.Cuenta WHERE a.NroAsiento = 2");
    EXPECT_EQ(column(c, "SELECT Detalle FROM MV_ASIENTOS WHERE NroAsiento = 2 ORDER BY Id"),
              (QStringList{"A-Caja", "C-Ventas"}));
    // A LEFT JOIN updates the rows without a match too, with NULLs from the other side.
    db.exec("INSERT INTO MV_ASIENTOS (NroAsiento, Cuenta, Detalle) VALUES (3, 'A', 'x'), "
            "(3, 'Z', 'x'), (4, 'B', 'x')");
    c.execute("UPDATE a SET Detalle = ISNULL(m.Descripcion, 'sin cuenta') + ' ' + a.Cuenta "
              "FROM MV_ASIENTOS a LEFT JOIN MA_CUENTAS m ON m.CODIGO = a.Cuenta "
              "WHERE a.NroAsiento = 3");
    EXPECT_EQ(column(c, "SELECT Detalle FROM MV_ASIENTOS WHERE NroAsiento >= 3 ORDER BY Id"),
              (QStringList{"Caja A", "sin cuenta Z", "x"}));
    c.execute("UPDATE MV_ASIENTOS SET Detalle = MA_CUENTAS.Descripcion FROM MV_ASIENTOS "
              "LEFT OUTER JOIN MA_CUENTAS ON MA_CUENTAS.CODIGO = MV_ASIENTOS.Cuenta "
              "WHERE NroAsiento = 3");
    EXPECT_EQ(column(c, "SELECT ISNULL(Detalle, 'NULL') FROM MV_ASIENTOS WHERE NroAsiento = 3 "
                        "ORDER BY Id"), (QStringList{"Caja", "NULL"}));

    c.execute("IF NOT EXISTS (SELECT 1 FROM MA_CUENTAS WHERE CODIGO = 'D') "
              "INSERT MA_CUENTAS (CODIGO) VALUES ('D') ELSE UPDATE MA_CUENTAS SET "
              "Descripcion = 'otra vez' WHERE CODIGO = 'D'");
    EXPECT_EQ(count(c, "FROM MA_CUENTAS WHERE CODIGO = 'D' AND Descripcion IS NULL"), 1);
    c.execute("IF EXISTS (SELECT 1 FROM MA_CUENTAS WHERE CODIGO = 'D')\r\nBEGIN\r\n"
              "UPDATE MA_CUENTAS SET Descripcion = 'otra vez' WHERE CODIGO = 'D'\r\n"
              "UPDATE MA_CUENTAS SET TIPOVISTA = 'X' WHERE CODIGO = 'D'\r\nEND\r\nELSE\r\n"
              "INSERT INTO MA_CUENTAS (CODIGO) VALUES ('E')");
    EXPECT_EQ(count(c, "FROM MA_CUENTAS WHERE CODIGO = 'D' AND Descripcion = 'otra vez' AND "
                       "TIPOVISTA = 'X'"), 1);
    EXPECT_EQ(count(c, "FROM MA_CUENTAS WHERE CODIGO = 'E'"), 0);
    // A condition compares as any other does: by the collation, and LIKE past the value's
    // trailing blanks (LIKE (Transact-SQL)), whatever ends the condition.
    for (const char *condition : {"'ABC' = 'abc'", "'abc ' LIKE 'abc'", "N'abc' = 'ABC '"}) {
        SCOPED_TRACE(condition);
        EXPECT_EQ(rows::scalar(c, QStringLiteral("IF %1 SELECT 1 ELSE SELECT 2")
                                      .arg(QLatin1StringView(condition)))
                      .toInt(),
                  1);
    }

    c.execute("SELECT Cuenta, SUM(Debe) AS Total INTO #saldos FROM MV_ASIENTOS GROUP BY Cuenta");
    Recordset saldos = c.execute("SELECT Total FROM #saldos WHERE Cuenta = 'A'");
    EXPECT_EQ(saldos.field(0).type(), adCurrency);
    EXPECT_EQ(saldos.field(0).value(),
              QVariant::fromValue(text::Currency::fromString("10.15")));
    c.execute("CREATE TABLE #t (n INT)");
    c.execute("INSERT INTO #t VALUES (1)");
    EXPECT_EQ(count(c, "FROM #t"), 1);
    c.execute("DROP TABLE #t");

    EXPECT_EQ(column(c, "SELECT CODIGO FROM MA_CUENTAS ORDER BY CODIGO OFFSET 1 ROWS "
                        "FETCH NEXT 2 ROWS ONLY"), (QStringList{"B", "C"}));
    EXPECT_EQ(column(c, "SELECT TOP 100.00 PERCENT CODIGO FROM MA_CUENTAS ORDER BY CODIGO"),
              (QStringList{"A", "B", "C", "D"}));
    const struct { const char *sql; QVariant expected; } calls[] = {
        {"SELECT DATALENGTH(CODIGO) FROM MA_CUENTAS WHERE CODIGO = 'A'", 1},
        {"SELECT DATALENGTH(N'ab ')", 6},
        {"SELECT DATALENGTH(Debe) FROM MV_ASIENTOS WHERE Id = 1", 8},
        {"SELECT ISNUMERIC('12.5')", 1},
        {"SELECT ISNUMERIC('$')", 1},
        {"SELECT ISNUMERIC('1,000')", 1},
        {"SELECT ISNUMERIC('abc')", 0},
        {"SELECT ISNUMERIC('')", 0},
        {"SELECT ISDATE('31/12/2024')", 1},
        {"SELECT ISDATE('31/02/2024')", 0},
        {"SELECT STUFF('abcdef', 2, 3, 'XY')", "aXYef"},
    };
    for (const auto &k : calls)
        EXPECT_EQ(scalar(c, QString::fromUtf8(k.sql)), k.expected) << k.sql;
    EXPECT_TRUE(scalar(c, "SELECT STUFF('abc', 5, 1, 'X')").isNull());
}

TEST(SqlTypes, FailuresAlwaysCarryANumber)
{
    TestDatabase db;
    Connection &c = db.connection();
    for (const char *blank : {"", "   ", "\r\n"}) {
        EXPECT_EQ(failure(c, QString::fromUtf8(blank)).number, errc::CommandTextNotSet);
        Recordset rs;
        try {
            rs.open(QString::fromUtf8(blank), c);
            ADD_FAILURE() << "opened a blank text";
        } catch (const Exception &e) {
            EXPECT_EQ(e.number(), errc::CommandTextNotSet);
        }
    }
    const Error quote = failure(c, "SELECT * FROM MA_CUENTAS WHERE CODIGO = 'abc");
    EXPECT_EQ(quote.nativeError, native::UnclosedQuote);
    EXPECT_EQ(quote.description,
              QString("Unclosed quotation mark after the character string 'abc'."));
    for (const char *sql : {"SELECT 1/0.0 FROM MA_CUENTAS WHERE", "SELECT CAST(300 AS TINYINT)",
                            "SELECT kq_nothing(1)", "SELECT CAST(1234.5 AS DECIMAL(4,1))"}) {
        EXPECT_NE(failure(c, QString::fromUtf8(sql)).nativeError, 0) << sql;
        EXPECT_NE(c.errors().count(), 0) << sql;
    }
    EXPECT_EQ(failure(c, "SELECT CAST(1234.5 AS DECIMAL(4,1))").nativeError, native::Overflow);
}

TEST(SqlTypes, OpenArgumentsWinOverTheText)
{
    ConnectionInfo given;
    setDriverFactory([&given](const ConnectionInfo &cinfo) {
        given = cinfo;
        return std::unique_ptr<Driver>();
    });
    Connection c;
    EXPECT_THROW(c.open("Provider=SQLOLEDB;Server=srv;Database=GESTION;UID=texto;PWD=viejo;",
                        "otro", "clave"), Exception);
    setDriverFactory({});
    EXPECT_EQ(given.user, QString("otro"));
    EXPECT_EQ(given.password, QString("clave"));
    EXPECT_EQ(given.attributes.value("uid"), QString("otro"));
    EXPECT_EQ(given.attributes.value("pwd"), QString("clave"));
}

TEST(SqlTypes, ConversionsFollowSqlServer)
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute("CREATE TABLE Tasas (Id INT, Tasa NUMERIC(5,2), Monto MONEY, Fecha DATETIME)");
    c.execute("INSERT Tasas VALUES (1, 1.005, 10.12345, '17/12/2024 10:30:15.123')");
    c.execute("INSERT INTO Tasas (Id, Tasa) VALUES (2, 2)");
    c.execute("UPDATE Tasas SET Tasa = Tasa / 3 WHERE Id = 2");
    const auto amount = [](const char *text) {
        return QVariant::fromValue(text::Currency::fromString(QString::fromUtf8(text)));
    };
    EXPECT_EQ(scalar(c, "SELECT Tasa FROM Tasas WHERE Id = 1"), amount("1.01"));
    EXPECT_EQ(scalar(c, "SELECT Monto FROM Tasas WHERE Id = 1"), amount("10.1235"));
    EXPECT_EQ(scalar(c, "SELECT Tasa FROM Tasas WHERE Id = 2"), amount("0.67"));
    EXPECT_EQ(failure(c, "INSERT INTO Tasas (Id, Tasa) VALUES (3, 1000)").nativeError,
              native::Overflow);
    EXPECT_EQ(count(c, "FROM Tasas"), 2);
    EXPECT_EQ(scalar(c, "SELECT Fecha FROM Tasas WHERE Id = 1").toDateTime(),
              QDateTime(QDate(2024, 12, 17), QTime(10, 30, 15, 123)));
    const struct { const char *sql; const char *expected; } texts[] = {
        {"SELECT CONVERT(VARCHAR(30), Fecha) FROM Tasas WHERE Id = 1", "Dec 17 2024 10:30AM"},
        {"SELECT CONVERT(VARCHAR(30), Fecha, 109) FROM Tasas WHERE Id = 1",
         "Dec 17 2024 10:30:15:123AM"},
        {"SELECT CONVERT(VARCHAR(30), CAST(1234567.891 AS MONEY), 1)", "1,234,567.89"},
        {"SELECT CONVERT(VARCHAR(30), CAST(1234567.891 AS MONEY), 2)", "1234567.8910"},
        {"SELECT CONVERT(VARCHAR(30), CAST(1234567.891 AS MONEY))", "1234567.89"},
        {"SELECT CONVERT(VARCHAR(30), CAST(1234.5678 AS FLOAT), 1)", "1.2345678e+003"},
        {"SELECT CONVERT(VARCHAR(30), CAST(1234.5678 AS FLOAT), 2)", "1.234567800000000e+003"},
        {"SELECT CONVERT(VARCHAR(30), CAST(1234.5678 AS FLOAT))", "1234.57"},
        {"SELECT CONVERT(VARCHAR(30), Tasa) FROM Tasas WHERE Id = 2", "0.67"},
    };
    for (const auto &k : texts)
        EXPECT_EQ(scalar(c, QString::fromUtf8(k.sql)).toString(), QString::fromUtf8(k.expected))
            << k.sql;
    // LIKE ranges follow the collation: accents and case sort beside their letters.
    db.exec("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('1', 'árbol'), ('2', 'Bote'), "
            "('3', 'ñandú'), ('4', 'zapato')");
    EXPECT_EQ(column(c, "SELECT CODIGO FROM MA_CUENTAS WHERE Descripcion LIKE '[a-c]%' "
                        "ORDER BY CODIGO"), (QStringList{"1", "2"}));
    EXPECT_EQ(column(c, "SELECT CODIGO FROM MA_CUENTAS WHERE Descripcion LIKE '[m-o]%'"),
              QStringList{"3"});
}

namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

// Dates of every type, each row written by the statements of a test.
void dateTable(Connection &c)
{
    c.execute("CREATE TABLE Fechas (Id INT, Alta DATETIME, Corta SMALLDATETIME, Dia DATE)");
}

} // namespace

TEST(SqlTypes, ValuesGoingIntoDateColumnsAreConvertedToDates)
{
    TestDatabase db;
    Connection &c = db.connection();
    dateTable(c);
    const struct { const char *sql; int id; QDateTime expected; } cases[] = {
        {"INSERT INTO Fechas (Id, Alta) VALUES (1, '1753-1-1')", 1, at(1753, 1, 1)},
        {"INSERT INTO Fechas (Id, Alta) VALUES (2, '2024-3-5 7:05')", 2, at(2024, 3, 5, 7, 5)},
        {"INSERT Fechas VALUES (3, N'2024-12-31T10:30:00', NULL, NULL)", 3,
         at(2024, 12, 31, 10, 30)},
        {"INSERT INTO Fechas (Id, Alta) VALUES (4, '31/12/2024 10:30')", 4,
         at(2024, 12, 31, 10, 30)},
        {"INSERT INTO Fechas (Id, Alta) VALUES (5, 0)", 5, at(1900, 1, 1)},
        {"INSERT INTO Fechas (Id, Alta) SELECT 6, '2024-3-5'", 6, QDateTime()},
        {"UPDATE Fechas SET Alta = '2024-2-1 8:00' WHERE Id = 6", 6, at(2024, 2, 1, 8)},
        {"UPDATE Fechas SET Alta = DATEADD(dd, 1, Alta) WHERE Id = 1", 1, at(1753, 1, 2)},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.sql);
        c.execute(QString::fromUtf8(k.sql));
        if (!k.expected.isValid())
            continue;
        Recordset rs = c.execute(QStringLiteral("SELECT Alta FROM Fechas WHERE Id = %1").arg(k.id));
        EXPECT_EQ(rs.field(0).type(), adDBTimeStamp);
        EXPECT_EQ(rs.field(0).value(), QVariant(k.expected));
    }
    // no date (241), a month and a day no calendar has (242)
    const struct { const char *sql; int error; } refused[] = {
        {"INSERT INTO Fechas (Id, Alta) VALUES (9, 'mañana')", 241},
        {"UPDATE Fechas SET Alta = '2024-13-45' WHERE Id = 1", 242},
    };
    for (const auto &k : refused)
        EXPECT_EQ(failure(c, QString::fromUtf8(k.sql)).nativeError, k.error) << k.sql;
    EXPECT_EQ(count(c, "FROM Fechas WHERE Id = 9"), 0);
    // What is left in the column reads back as dates only.
    for (Recordset rs = c.execute("SELECT Alta FROM Fechas WHERE Id <> 6"); !rs.eof(); rs.moveNext())
        EXPECT_EQ(rs.field(0).value().typeId(), QMetaType::QDateTime);
}

TEST(SqlTypes, DateTimeKeepsItsRangeAndItsThreeHundredths)
{
    TestDatabase db;
    Connection &c = db.connection();
    dateTable(c);
    const struct { const char *sql; int native; } refused[] = {
        {"SELECT CAST('1752-12-31' AS DATETIME)", 242},
        {"SELECT CONVERT(DATETIME, '31/12/1752', 103)", 242},
        {"SELECT CAST('9999-12-31 23:59:59.999' AS DATETIME)", 242},
        {"INSERT INTO Fechas (Id, Alta) VALUES (1, '1700-01-01')", 242},
        {"SELECT DATEADD(dd, 1, CAST('9999-12-31' AS DATETIME))", 517},
        {"SELECT DATEADD(yy, -1, CAST('1753-06-01' AS DATETIME))", 517},
        {"SELECT DATEADD(ms, 3, CAST('9999-12-31 23:59:59.997' AS DATETIME))", 517},
        {"SELECT CAST('2024-01-01 10:00:00.1234' AS DATETIME)", 241},
        {"INSERT INTO Fechas (Id, Alta) VALUES (1, '2024-01-01 10:00:00.1234')", 241},
        {"SELECT DATEADD(mcs, 1, GETDATE())", 9810},
    };
    for (const auto &k : refused)
        EXPECT_EQ(failure(c, QString::fromUtf8(k.sql)).nativeError, k.native) << k.sql;
    EXPECT_EQ(count(c, "FROM Fechas"), 0);
    const struct { const char *sql; QDateTime expected; } kept[] = {
        {"SELECT CAST('1753-01-01' AS DATETIME)", at(1753, 1, 1)},
        {"SELECT CAST('9999-12-31 23:59:59.997' AS DATETIME)", at(9999, 12, 31, 23, 59, 59, 997)},
        {"SELECT CAST('2024-01-01 10:00:00.001' AS DATETIME)", at(2024, 1, 1, 10)},
        {"SELECT CAST('2024-01-01 10:00:00.002' AS DATETIME)", at(2024, 1, 1, 10, 0, 0, 3)},
        {"SELECT CAST('2024-01-01 10:00:00.005' AS DATETIME)", at(2024, 1, 1, 10, 0, 0, 7)},
        {"SELECT CAST('2024-01-01 10:00:00.999' AS DATETIME)", at(2024, 1, 1, 10, 0, 1)},
        {"SELECT DATEADD(dd, -1, CAST('1753-01-02' AS DATETIME))", at(1753, 1, 1)},
    };
    for (const auto &k : kept)
        EXPECT_EQ(scalar(c, QString::fromUtf8(k.sql)), QVariant(k.expected)) << k.sql;
}
TEST(SqlTypes, InsertWithoutAColumnListSkipsTheIdentity)
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute("CREATE TABLE Notas (Id INT IDENTITY(1,1) NOT NULL PRIMARY KEY, [Texto] VARCHAR(20), "
              "[Order] INT, Alta DATETIME)");
    for (const char *sql : {"INSERT INTO Notas VALUES ('uno', 1, '2024-3-5')",
                            "INSERT Notas VALUES ('dos', 2, NULL)",
                            "INSERT INTO Notas SELECT Texto + '!', [Order] + 10, Alta FROM Notas "
                            "WHERE Id = 1"}) {
        c.execute(QString::fromUtf8(sql));
    }
    EXPECT_EQ(column(c, "SELECT CAST(Id AS VARCHAR) + ':' + Texto FROM Notas ORDER BY Id"),
              (QStringList{"1:uno", "2:dos", "3:uno!"}));
    EXPECT_EQ(scalar(c, "SELECT Alta FROM Notas WHERE Id = 3"), QVariant(at(2024, 3, 5)));
    // A value too many is still refused.
    EXPECT_NE(failure(c, "INSERT INTO Notas VALUES (9, 'tres', 3, NULL)").nativeError, 0);
}
TEST(SqlTypes, IsNullRoundAndDataLengthTakeTheirArgumentsTypes)
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute("CREATE TABLE Vacios (Id INT, Nombre VARCHAR(3), N INT, C CHAR(5), M MONEY, "
              "F DATETIME)");
    c.execute("INSERT INTO Vacios VALUES (1, 'a', 1, 'ab', 2.5, NULL), "
              "(2, NULL, NULL, NULL, NULL, NULL)");
    const auto amount = [](const char *text) {
        return QVariant::fromValue(text::Currency::fromString(QString::fromUtf8(text)));
    };
    const struct { const char *sql; QVariant expected; } cases[] = {
        {"SELECT ISNULL(N, 'N/A') FROM Vacios WHERE Id = 1", 1},
        {"SELECT ISNULL(Nombre, 'abcdef') FROM Vacios WHERE Id = 2", "abc"},
        {"SELECT ISNULL(CAST(N AS VARCHAR(10)), 'N/A') FROM Vacios WHERE Id = 2", "N/A"},
        {"SELECT ISNULL(M, 0) FROM Vacios WHERE Id = 2", amount("0")},
        {"SELECT ISNULL(F, '') FROM Vacios WHERE Id = 2", QVariant(at(1900, 1, 1))},
        {"SELECT ROUND(CAST(748.58 AS DECIMAL(6,2)), -3)", amount("1000")},
        {"SELECT ROUND(748.58, -2)", amount("700")},
        {"SELECT ROUND(748.58, -4)", amount("0")},
        {"SELECT ROUND(1.005, 2)", amount("1.01")},
        {"SELECT ROUND(123.4567, 2, 1)", amount("123.45")},
        {"SELECT ROUND(15, -1)", 20},
        {"SELECT DATALENGTH(C) FROM Vacios WHERE Id = 1", 5},
        {"SELECT DATALENGTH(CAST('ab' AS CHAR(5)))", 5},
        {"SELECT DATALENGTH(CAST('ab' AS NCHAR(5)))", 10},
        {"SELECT DATALENGTH(CAST('ab' AS VARCHAR(5)))", 2},
    };
    for (const auto &k : cases)
        EXPECT_EQ(scalar(c, QString::fromUtf8(k.sql)), k.expected) << k.sql;
    EXPECT_EQ(failure(c, "SELECT ISNULL(N, 'N/A') FROM Vacios WHERE Id = 2").nativeError,
              native::Conversion);
    // decimal(5,2) holds no 1000.00
    EXPECT_EQ(failure(c, "SELECT ROUND(748.58, -3)").nativeError, native::Overflow);
}
TEST(SqlTypes, OtherNamesOfTypesAndListsOfTables)
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute("CREATE TABLE Otros (A DEC(5,2), B DOUBLE PRECISION)");
    c.execute("CREATE TABLE #Aux (N INT)");
    c.execute("INSERT INTO Otros VALUES (1.005, 2.5)");
    Recordset rs = c.execute("SELECT A, B FROM Otros");
    EXPECT_EQ(rs.field(0).type(), adNumeric);
    EXPECT_EQ(rs.field(0).value(), QVariant::fromValue(text::Currency::fromString("1.01")));
    EXPECT_EQ(rs.field(1).type(), adDouble);
    const struct { const char *sql; QVariant expected; } cases[] = {
        {"SELECT CAST(1.005 AS DEC(5,2))", QVariant::fromValue(text::Currency::fromString("1.01"))},
        {"SELECT CAST(2.5 AS DOUBLE PRECISION)", 2.5},
        {"SELECT CONVERT(DEC, 2.7)", qint64(3)},
        {"SELECT DATEPART(microsecond, CAST('2024-01-01 10:00:00.123' AS DATETIME))", 123000},
        {"SELECT DATEPART(mcs, CAST('2024-01-01 10:00:00.123' AS DATETIME))", 123000},
        {"SELECT DATEPART(nanosecond, CAST('2024-01-01 10:00:00.123' AS DATETIME))", 123000000},
        {"SELECT DATEPART(ns, CAST('2024-01-01 10:00:00.003' AS DATETIME))", 3000000},
        {"SELECT DATEDIFF(mcs, CAST('2024-01-01' AS DATETIME), CAST('2024-01-01 00:00:01' AS "
         "DATETIME))", 1000000},
    };
    for (const auto &k : cases)
        EXPECT_EQ(scalar(c, QString::fromUtf8(k.sql)), k.expected) << k.sql;
    for (const char *sql : {"SELECT CAST(1.5 AS DECIMAL(39,2))",
                            "CREATE TABLE Anchos (A INT, B NUMERIC(40, 2))",
                            "SELECT 1 SELECT CONVERT(DEC(100,2), 1)"}) {
        const Error e = failure(c, QString::fromUtf8(sql));
        EXPECT_EQ(e.nativeError, 2750) << sql;
        EXPECT_TRUE(e.description.contains(u"maximum precision of 38")) << sql;
    }
    c.execute("DROP TABLE dbo.Otros, #Aux");
    for (const char *table : {"Otros", "#Aux"})
        EXPECT_EQ(failure(c, QStringLiteral("SELECT * FROM %1").arg(table)).nativeError,
                  native::NoSuchTable) << table;
}
TEST(SqlTypes, LikeSetsFollowTheCollationAndEscapeIsAnExpression)
{
    TestDatabase db;
    Connection &c = db.connection();
    const struct { const char *text, *pattern; bool matches; } cases[] = {
        {"abc", "[0-a]bc", true},  {"Abc", "[0-a]bc", true}, {"5bc", "[0-a]bc", true},
        {"=bc", "[0-a]bc", false}, {"]bc", "[]]bc", false},  {"bc", "[]]bc", false},
        {"a[%", "a[%", false},     {"a[", "a[", false},      {"árbol", "[a-c]%", true},
        {"a]", "a]", true},        {"a[b", "a[[]b", true},
    };
    for (const auto &k : cases) {
        const QString sql = QStringLiteral("SELECT COUNT(*) WHERE '%1' LIKE '%2'")
                                .arg(QString::fromUtf8(k.text), QString::fromUtf8(k.pattern));
        EXPECT_EQ(scalar(c, sql).toInt(), k.matches ? 1 : 0) << k.text << " LIKE " << k.pattern;
    }
    c.execute("CREATE TABLE Patrones (T VARCHAR(10), P VARCHAR(10), E CHAR(1))");
    c.execute("INSERT INTO Patrones VALUES ('a%c', 'a!%c', '!'), ('abc', 'a!%c', '!'), "
              "('a%c', 'a#%c', '#'), ('a!c', 'a#!c', '#')");
    EXPECT_EQ(count(c, "FROM Patrones WHERE T LIKE P ESCAPE E"), 3);
    EXPECT_EQ(count(c, "FROM Patrones WHERE T LIKE 'a!%c' ESCAPE E"), 2);
}
TEST(SqlTypes, SmallDateTimeKeepsMinutes)
{
    TestDatabase db;
    Connection &c = db.connection();
    dateTable(c);
    c.execute("INSERT INTO Fechas (Id, Corta) VALUES (1, '2024-12-17 10:30:29.998'), "
              "(2, '2024-12-17 10:30:29.999'), (3, '17/12/2024 23:59:59')");
    c.execute("UPDATE Fechas SET Corta = '2024-12-20 08:15:45' WHERE Id = 3");
    const struct { const char *sql; QVariant expected; } cases[] = {
        {"SELECT Corta FROM Fechas WHERE Id = 1", at(2024, 12, 17, 10, 30)},
        {"SELECT Corta FROM Fechas WHERE Id = 2", at(2024, 12, 17, 10, 31)},
        {"SELECT Corta FROM Fechas WHERE Id = 3", at(2024, 12, 20, 8, 16)},
        {"SELECT Id FROM Fechas WHERE Corta = '2024-12-17 10:30:10'", 1},
        {"SELECT Id FROM Fechas WHERE Corta BETWEEN '17/12/2024 10:30:40' AND "
         "'2024-12-17 10:31:10'", 2},
        {"SELECT DATEADD(ss, 31, Corta) FROM Fechas WHERE Id = 1", at(2024, 12, 17, 10, 31)},
        {"SELECT Corta + 0.00001 FROM Fechas WHERE Id = 1", at(2024, 12, 17, 10, 30)},
        {"SELECT Corta + 1.5 FROM Fechas WHERE Id = 1", at(2024, 12, 18, 22, 30)},
        {"SELECT CAST('2079-06-06 23:59:29' AS SMALLDATETIME)", at(2079, 6, 6, 23, 59)},
        {"SELECT CAST('1900-01-01' AS SMALLDATETIME)", at(1900, 1, 1)},
    };
    for (const auto &k : cases)
        EXPECT_EQ(scalar(c, QString::fromUtf8(k.sql)), k.expected) << k.sql;
    Recordset rs = c.execute("SELECT Corta, DATEADD(mi, 1, Corta) FROM Fechas WHERE Id = 1");
    EXPECT_EQ(rs.field(0).type(), adDBTimeStamp);
    EXPECT_EQ(rs.field(1).type(), adDBTimeStamp);
    const struct { const char *sql; int native; } refused[] = {
        {"SELECT CAST('2079-06-07' AS SMALLDATETIME)", 242},
        {"SELECT CAST('2079-06-06 23:59:30' AS SMALLDATETIME)", 242},
        {"SELECT CAST('1899-12-31 23:59' AS SMALLDATETIME)", 242},
        {"INSERT INTO Fechas (Id, Corta) VALUES (4, '1800-01-01')", 242},
        {"SELECT DATEADD(dd, 1, CAST('2079-06-06' AS SMALLDATETIME))", 517},
        {"SELECT DATEADD(mi, -1, Corta) FROM Fechas WHERE Id = 5", 517},
    };
    c.execute("INSERT INTO Fechas (Id, Corta) VALUES (5, '1900-01-01')");
    for (const auto &k : refused)
        EXPECT_EQ(failure(c, QString::fromUtf8(k.sql)).nativeError, k.native) << k.sql;
}
TEST(SqlTypes, MoneyHoldsItsWholeRangeExactly)
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute("CREATE TABLE Saldos (Id INT, V MONEY, D DECIMAL(38,10))");
    const auto raw = [](qint64 units) { return QVariant::fromValue(text::Currency::fromRaw(units)); };
    const qint64 top = std::numeric_limits<qint64>::max();
    const qint64 bottom = std::numeric_limits<qint64>::min();
    c.execute("INSERT INTO Saldos VALUES (1, 922337203685477.5807, 0), "
              "(2, -922337203685477.5808, -1234567890123456789.0123456789), "
              "(3, CAST('123456789012.3456' AS MONEY), 5)");
    Recordset rs;
    rs.open("SELECT Id, V FROM Saldos WHERE 1 = 0", c, adOpenStatic, adLockOptimistic);
    rs.addNew();
    rs.field("Id").setValue(4);
    rs.field("V").setValue(raw(top - 1));
    rs.update();
    const struct { const char *sql; QVariant expected; } cases[] = {
        {"SELECT V FROM Saldos WHERE Id = 1", raw(top)},
        {"SELECT V FROM Saldos WHERE Id = 2", raw(bottom)},
        {"SELECT V FROM Saldos WHERE Id = 3", raw(1234567890123456LL)},
        {"SELECT V FROM Saldos WHERE Id = 4", raw(top - 1)},
        {"SELECT SUM(V) FROM Saldos WHERE Id IN (1, 2)", raw(-1)},
        {"SELECT V - 1 FROM Saldos WHERE Id = 1", raw(top - 10000)},
        {"SELECT CONVERT(VARCHAR(40), V, 2) FROM Saldos WHERE Id = 2", "-922337203685477.5808"},
        {"SELECT CONVERT(VARCHAR(40), D) FROM Saldos WHERE Id = 2",
         "-1234567890123456789.0123456789"},
        {"SELECT COUNT(*) FROM Saldos WHERE V > 0", 3},
        {"SELECT COUNT(*) FROM Saldos WHERE V < -922337203685477", 1},
        {"SELECT Id FROM Saldos WHERE V = 922337203685477.5807", 1},
        {"SELECT CAST(V AS BIGINT) FROM Saldos WHERE Id = 1", qint64(922337203685478LL)},
        {"SELECT CAST(CAST(-2.5 AS MONEY) AS INT)", -3},
        {"SELECT CAST(CAST(2.4999 AS MONEY) AS INT)", 2},
        {"SELECT CAST('$2.56' AS MONEY)", raw(25600)},
        {"SELECT CAST(N'¥4.91' AS MONEY)", raw(49100)},
        {"SELECT CAST('€ 1,234.5' AS MONEY)", raw(12345000)},
        {"SELECT CAST('-$2' AS MONEY)", raw(-20000)},
        {"SELECT ISNUMERIC('£3')", 1},
        {"SELECT CONVERT(VARCHAR(40), CAST(CAST(1e20 AS FLOAT) AS DECIMAL(38,2)))",
         "100000000000000000000.00"},
    };
    for (const auto &k : cases)
        EXPECT_EQ(scalar(c, QString::fromUtf8(k.sql)), k.expected) << k.sql;
    const struct { const char *sql; int native; } refused[] = {
        {"SELECT CAST(922337203685477.5808 AS MONEY)", native::Overflow},
        {"SELECT CAST(-922337203685477.5809 AS MONEY)", native::Overflow},
        {"SELECT CAST('$2.56' AS DECIMAL(5,2))", native::ConversionFailed},
    };
    for (const auto &k : refused)
        EXPECT_EQ(failure(c, QString::fromUtf8(k.sql)).nativeError, k.native) << k.sql;
}
