// Values on their way into a column, texts compared with texts, and the types of results, as
// SQL Server answers them; each expected value, type or error number is the one SQL Server's
// reference page named above the table gives for the statement.
#include "platform/ado/connection.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "tests/platform/ado/sqlanswers.h"
#include "tests/support/db/rows.h"
#include "tests/support/db/testdatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace ado;
using namespace sqlanswers;
using rows::column;
using rows::scalar;

namespace {

// A column of each kind a stored value converts to.
void valuesTable(Connection &c)
{
    c.execute("CREATE TABLE Valores (Id INT, I INT, T TINYINT, B BIT, V VARCHAR(3), "
              "C CHAR(3), M MONEY, D DECIMAL(10,2))");
}

} // namespace

// CAST and CONVERT (Transact-SQL), "Date and time styles": the style names how the text is
// read (101 mm/dd/yyyy, 103 dd/mm/yyyy, 104 dd.mm.yyyy, 105 dd-mm-yyyy, 110 mm-dd-yyyy,
// 111 yyyy/mm/dd, 112 yyyymmdd, 120 and 121 ODBC canonical, 126 ISO 8601; the style less 100
// reads a year without century). A text naming a month past 12 is out of range (242), one of
// no date form is no date (241).
TEST(SqliteStoredValues, ConvertReadsADateByItsStyle)
{
    TestDatabase db;
    Connection &c = db.connection();
    const struct { const char *text; int style; QDateTime expected; } dates[] = {
        {"03/05/2024", 101, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"03/05/2024", 103, QDateTime(QDate(2024, 5, 3), QTime(0, 0))},
        {"05.03.2024", 104, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05-03-2024", 105, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"03-05-2024", 110, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024/03/05", 111, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"20240305", 112, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-03-05 10:30:15", 120, QDateTime(QDate(2024, 3, 5), QTime(10, 30, 15))},
        {"2024-03-05 10:30:15.123", 121, QDateTime(QDate(2024, 3, 5), QTime(10, 30, 15, 123))},
        {"2024-03-05T10:30:15.123", 126, QDateTime(QDate(2024, 3, 5), QTime(10, 30, 15, 123))},
        {"03/05/24", 1, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05/03/24", 3, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05.03.24", 4, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"05-03-24", 5, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"03-05-24", 10, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"24/03/05", 11, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"240305", 12, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"31/12/2024", 103, QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
    };
    for (const auto &d : dates) {
        for (const char *type : {"DATETIME", "DATE"}) {
            const QString sql = QStringLiteral("SELECT CONVERT(%1, '%2', %3)")
                                    .arg(QLatin1String(type), QLatin1String(d.text))
                                    .arg(d.style);
            const QDateTime expected = QLatin1String(type) == QLatin1String("DATE")
                ? QDateTime(d.expected.date(), QTime(0, 0)) : d.expected;
            try {
                EXPECT_EQ(scalar(c, sql).toDateTime().toString(Qt::ISODateWithMs).toStdString(),
                          expected.toString(Qt::ISODateWithMs).toStdString())
                    << qPrintable(sql);
            } catch (const Exception &e) {
                ADD_FAILURE() << qPrintable(sql) << ": " << qPrintable(e.error().description);
            }
        }
    }
    // The style also reads a column's text.
    c.execute("CREATE TABLE Textos (Id INT, Fecha VARCHAR(10))");
    c.execute("INSERT INTO Textos VALUES (1, '03/05/2024')");
    EXPECT_EQ(scalar(c, "SELECT CONVERT(DATETIME, Fecha, 101) FROM Textos").toDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    expectRefusals(c, {
        {"SELECT CONVERT(DATETIME, '31/12/2024', 101)", 242},
        {"SELECT CONVERT(DATETIME, '12-31-2024', 105)", 242},
        {"SELECT CONVERT(DATETIME, 'mañana', 103)", 241},
        {"SELECT CONVERT(DATETIME, Fecha, 103) FROM Textos WHERE Id = 1 AND "
         "CONVERT(DATETIME, '13/13/2024', 101) IS NULL", 242},
    });
}

// CAST and CONVERT (Transact-SQL), "Truncating and rounding results": a decimal or float into
// an integer is cut; bit (Transact-SQL): TRUE and FALSE are 1 and 0, any nonzero number is 1;
// Data type conversion: a text that is no number fails (245); char and varchar (Transact-SQL)
// with SET ANSI_PADDING ON: trailing blanks past the column's length are cut, anything else
// longer is truncation (8152).
TEST(SqliteStoredValues, InsertAndUpdateStoreTheColumnsType)
{
    TestDatabase db;
    Connection &c = db.connection();
    valuesTable(c);
    c.execute("INSERT INTO Valores (Id, I, T, B, V, C) VALUES (1, 12.7, 3.9, 'TRUE', 'abc   ', "
              "'ab ')");
    c.execute("INSERT INTO Valores (Id, I, B, V) VALUES (2, -12.7, 'false', 'x  ')");
    c.execute("INSERT INTO Valores (Id, I, B) VALUES (3, CAST(7.99 AS DECIMAL(5,2)), 5)");
    expectAnswers(c, {
        {"SELECT I FROM Valores WHERE Id = 1", "12", adInteger, 0, 0},
        {"SELECT T FROM Valores WHERE Id = 1", "3", adTinyInt, 0, 0},
        {"SELECT I FROM Valores WHERE Id = 2", "-12", adInteger, 0, 0},
        {"SELECT I FROM Valores WHERE Id = 3", "7", adInteger, 0, 0},
        {"SELECT CAST(B AS INT) FROM Valores WHERE Id = 1", "1", adInteger, 0, 0},
        {"SELECT CAST(B AS INT) FROM Valores WHERE Id = 2", "0", adInteger, 0, 0},
        {"SELECT CAST(B AS INT) FROM Valores WHERE Id = 3", "1", adInteger, 0, 0},
        {"SELECT DATALENGTH(V) FROM Valores WHERE Id = 1", "3", adInteger, 0, 0},
        {"SELECT DATALENGTH(V) FROM Valores WHERE Id = 2", "3", adInteger, 0, 0},
        {"SELECT V + '|' FROM Valores WHERE Id = 1", "abc|", adVarChar, 0, 0},
    });
    c.execute("UPDATE Valores SET I = 99.99, B = 'FALSE', V = 'xyz    ' WHERE Id = 1");
    expectAnswers(c, {
        {"SELECT I FROM Valores WHERE Id = 1", "99", adInteger, 0, 0},
        {"SELECT CAST(B AS INT) FROM Valores WHERE Id = 1", "0", adInteger, 0, 0},
        {"SELECT V + '|' FROM Valores WHERE Id = 1", "xyz|", adVarChar, 0, 0},
    });
    expectRefusals(c, {
        {"INSERT INTO Valores (Id, B) VALUES (4, 'si')", 245},
        {"UPDATE Valores SET B = 'no' WHERE Id = 1", 245},
        {"INSERT INTO Valores (Id, V) VALUES (4, 'abcd')", 8152},
        {"INSERT INTO Valores (Id, V) VALUES (4, 'ab c ')", 8152},
        {"UPDATE Valores SET V = ' abcd' WHERE Id = 1", 8152},
        // money (Transact-SQL) reads a text of a number only (235)
        {"INSERT INTO Valores (Id, M) VALUES (4, 'diez')", 235},
        {"SELECT CAST('diez' AS MONEY)", 235},
    });
    EXPECT_EQ(column(c, "SELECT Id FROM Valores ORDER BY Id"), (QStringList{"1", "2", "3"}));
}

// INSERT (Transact-SQL): the rows of INSERT ... SELECT convert to the columns as the rows of
// VALUES do: a smallint or tinyint out of range is 220, an int 8115, a text too long 8152.
TEST(SqliteStoredValues, InsertSelectChecksWhatItStores)
{
    TestDatabase db;
    Connection &c = db.connection();
    valuesTable(c);
    c.execute("INSERT INTO Valores (Id, I, V) VALUES (1, 300, 'abc'), (2, 3, 'ab')");
    expectRefusals(c, {
        {"INSERT INTO Valores (Id, T) SELECT 9, 300", 220},
        {"INSERT INTO Valores (Id, T) SELECT Id + 10, I FROM Valores WHERE Id = 1", 220},
        {"INSERT INTO Valores (Id, I) SELECT 9, 2147483648", 8115},
        {"INSERT INTO Valores (Id, V) SELECT 9, V + 'd' FROM Valores WHERE Id = 1", 8152},
        {"INSERT INTO Valores (Id, B) SELECT 9, 'si'", 245},
        {"INSERT INTO Valores SELECT 9, 1, 256, 1, 'a', 'a', 1, 1", 220},
    });
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM Valores").toInt(), 2);
    c.execute("INSERT INTO Valores (Id, I, T, B, V, D) SELECT Id + 10, 12.7, I, 'TRUE', "
              "V + '   ', 1.005 FROM Valores WHERE Id = 2");
    expectAnswers(c, {
        {"SELECT I FROM Valores WHERE Id = 12", "12", adInteger, 0, 0},
        {"SELECT T FROM Valores WHERE Id = 12", "3", adTinyInt, 0, 0},
        {"SELECT CAST(B AS INT) FROM Valores WHERE Id = 12", "1", adInteger, 0, 0},
        {"SELECT DATALENGTH(V) FROM Valores WHERE Id = 12", "3", adInteger, 0, 0},
        {"SELECT D FROM Valores WHERE Id = 12", "1.01", adNumeric, 10, 2},
    });
}

// Collation and Unicode support: under a case-insensitive, accent-sensitive collation two
// texts compare alike whatever their letter case, and trailing blanks do not count (SET
// ANSI_PADDING, "Comparison"); columns meet columns by the same rule as a literal.
TEST(SqliteStoredValues, TextColumnsCompareByTheCollation)
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute("CREATE TABLE Uno (Id INT, Codigo VARCHAR(10), Fijo CHAR(6))");
    c.execute("CREATE TABLE Dos (Id INT, Codigo VARCHAR(10), Nombre NVARCHAR(10))");
    c.execute("INSERT INTO Uno VALUES (1, 'Ana', 'Ana'), (2, 'José', 'José'), (3, 'Luz', 'Luz')");
    c.execute("INSERT INTO Dos VALUES (1, 'ANA  ', N'ana'), (2, 'JOSE', N'Jose'), "
              "(3, 'luz', N'LUZ   ')");
    const struct { const char *sql; QStringList ids; } cases[] = {
        {"SELECT Uno.Id FROM Uno INNER JOIN Dos ON Uno.Codigo = Dos.Codigo ORDER BY Uno.Id",
         {"1", "3"}},
        {"SELECT Dos.Id FROM Uno LEFT JOIN Dos ON Dos.Codigo = Uno.Codigo ORDER BY Uno.Id",
         {"1", "NULL", "3"}},
        {"SELECT u.Id FROM Uno u, Dos d WHERE u.Codigo = d.Codigo ORDER BY u.Id", {"1", "3"}},
        {"SELECT Id FROM Uno WHERE Codigo IN (SELECT Codigo FROM Dos) ORDER BY Id", {"1", "3"}},
        {"SELECT Id FROM Uno WHERE Codigo NOT IN (SELECT Codigo FROM Dos)", {"2"}},
        {"SELECT Id FROM Uno u WHERE EXISTS (SELECT 1 FROM Dos d WHERE d.Codigo = u.Codigo) "
         "ORDER BY Id", {"1", "3"}},
        {"SELECT Uno.Id FROM Uno JOIN Dos ON Uno.Fijo = Dos.Codigo ORDER BY Uno.Id", {"1", "3"}},
        {"SELECT Uno.Id FROM Uno JOIN Dos ON Dos.Nombre = Uno.Fijo ORDER BY Uno.Id", {"1", "3"}},
        {"SELECT Uno.Id FROM Uno JOIN Dos ON Uno.Id = Dos.Id AND Uno.Codigo <> Dos.Codigo",
         {"2"}},
        {"SELECT Uno.Id FROM Uno JOIN Dos ON UPPER(Uno.Codigo) = LOWER(Dos.Codigo) "
         "ORDER BY Uno.Id", {"1", "3"}},
        {"SELECT Uno.Id FROM Uno JOIN Dos ON Uno.Id = Dos.Id WHERE CASE RTRIM(Uno.Fijo) "
         "WHEN LTRIM(Dos.Codigo) THEN 1 WHEN LTRIM(Dos.Nombre) THEN 2 END = 1 ORDER BY Uno.Id",
         {"1", "3"}},
    };
    for (const auto &k : cases)
        EXPECT_EQ(column(c, QString::fromUtf8(k.sql)), k.ids) << k.sql;
}

// NULLIF (Transact-SQL): NULL when the two compare equal, by the collation.
TEST(SqliteStoredValues, NullIfComparesByTheCollation)
{
    TestDatabase db;
    Connection &c = db.connection();
    const struct { const char *sql; const char *value; } cases[] = {
        {"SELECT NULLIF('a', 'A')", nullptr},
        {"SELECT NULLIF('a ', 'a')", nullptr},
        {"SELECT NULLIF('á', 'a')", "á"},
        {"SELECT NULLIF('a', 'b')", "a"},
    };
    for (const auto &k : cases) {
        const QVariant v = scalar(c, QString::fromUtf8(k.sql));
        if (k.value)
            EXPECT_EQ(v.toString(), QString::fromUtf8(k.value)) << k.sql;
        else
            EXPECT_TRUE(v.isNull()) << k.sql << " gave " << qPrintable(v.toString());
    }
}

// money and smallmoney (Transact-SQL): money keeps four decimals at each step of an expression,
// a quotient cut to them (1.00 / 18.4172 is 0.0542), a product rounded (18.4172 * 1.1562 is
// 21.2940); AVG (Transact-SQL): decimal(p, s) averages to decimal(38, max(s, 6)).
TEST(SqliteStoredValues, MoneyAndAveragesKeepTheirScale)
{
    TestDatabase db;
    Connection &c = db.connection();
    valuesTable(c);
    c.execute("INSERT INTO Valores (Id, M, D) VALUES (1, 1, 1), (2, 2, 2), (3, 4, 4)");
    expectAnswers(c, {
        {"SELECT CAST(1 AS MONEY) / 3 * 3", "0.9999", adCurrency, 19, 4},
        {"SELECT CAST(2 AS MONEY) / 3", "0.6666", adCurrency, 19, 4},
        {"SELECT CAST(1.00 AS MONEY) / CAST(18.4172 AS MONEY)", "0.0542", adCurrency, 19, 4},
        {"SELECT CAST(18.4172 AS MONEY) * CAST(1.1562 AS MONEY)", "21.294", adCurrency, 19, 4},
        {"SELECT M / 3 * 3 FROM Valores WHERE Id = 1", "0.9999", adCurrency, 19, 4},
        {"SELECT AVG(D) FROM Valores", "2.333333", adNumeric, 38, 6},
        {"SELECT AVG(CAST(D AS DECIMAL(10,8))) FROM Valores", "2.33333333", adNumeric, 38, 8},
        {"SELECT AVG(M) FROM Valores", "2.3333", adCurrency, 19, 4},
    });
}

// COALESCE (Transact-SQL): the result has the argument type of highest precedence (Data type
// precedence: int over varchar), so a text there converts to it (245); all arguments the NULL
// constant is error 4127.
TEST(SqliteStoredValues, CoalesceTakesTheTypeOfHighestPrecedence)
{
    TestDatabase db;
    Connection &c = db.connection();
    valuesTable(c);
    c.execute("INSERT INTO Valores (Id) VALUES (1)");
    expectRefusals(c, {
        {"SELECT COALESCE(I, 'x') FROM Valores", 245},
        {"SELECT COALESCE(NULL, NULL)", 4127},
        {"SELECT COALESCE(NULL, NULL, NULL)", 4127},
    });
    expectAnswers(c, {
        {"SELECT COALESCE(I, '5') FROM Valores", "5", adInteger, 0, 0},
        {"SELECT COALESCE(V, 'x') FROM Valores", "x", adVarChar, 0, 0},
        {"SELECT COALESCE(NULL, I, 7) FROM Valores", "7", adInteger, 0, 0},
        {"SELECT COALESCE(I, 2.5) FROM Valores", "2.5", adNumeric, 11, 1},
    });
}

// @@IDENTITY (Transact-SQL): NULL after an INSERT that touched no table with an identity
// column; SCOPE_IDENTITY (Transact-SQL): numeric(38,0).
TEST(SqliteStoredValues, IdentityIsNullAfterATableWithoutOne)
{
    TestDatabase db;
    Connection &c = db.connection();
    valuesTable(c);
    c.execute("CREATE TABLE Numerados (Id INT IDENTITY(1,1) PRIMARY KEY, Nombre VARCHAR(10))");
    c.execute("INSERT INTO Numerados (Nombre) VALUES ('a')");
    c.execute("INSERT INTO Numerados (Nombre) VALUES ('b')");
    expectAnswers(c, {
        {"SELECT @@IDENTITY", "2", adNumeric, 38, 0},
        {"SELECT SCOPE_IDENTITY()", "2", adNumeric, 38, 0},
    });
    c.execute("INSERT INTO Valores (Id) VALUES (1)");
    EXPECT_TRUE(scalar(c, "SELECT @@IDENTITY").isNull());
    EXPECT_TRUE(scalar(c, "SELECT SCOPE_IDENTITY()").isNull());
}

// UPPER and LOWER (Transact-SQL) map each character to one: ß has no one-letter capital.
TEST(SqliteStoredValues, UpperAndLowerMapOneCharacterToOne)
{
    TestDatabase db;
    Connection &c = db.connection();
    expectAnswers(c, {
        {"SELECT UPPER('straße')", "STRAßE", adVarChar, 0, 0},
        {"SELECT LEN(UPPER(N'ﬁn'))", "2", adInteger, 0, 0},
        {"SELECT UPPER(N'ñandú')", "ÑANDÚ", adVarWChar, 0, 0},
        {"SELECT LOWER('ÁRBOL')", "árbol", adVarChar, 0, 0},
    });
}

// datetime (Transact-SQL) and the knowledge-base article on converting datetime to another
// type (281676): a datetime to int is its day number from 1 Jan 1900, rounded at noon
// (2000-12-07 23:59:59.997 gives the 8th); TOP (Transact-SQL): a negative count is 1014, and
// the count may be a subquery; ORDER BY clause (Transact-SQL): OFFSET and FETCH take a scalar
// subquery.
TEST(SqliteStoredValues, DayNumbersAndNegativeTops)
{
    TestDatabase db;
    Connection &c = db.connection();
    valuesTable(c);
    c.execute("INSERT INTO Valores (Id) VALUES (1), (2)");
    expectAnswers(c, {
        {"SELECT CAST(CAST('2024-03-05 11:59:59' AS DATETIME) AS INT)", "45354", adInteger, 0,
         0},
        {"SELECT CAST(CAST('2024-03-05 12:00:00' AS DATETIME) AS INT)", "45355", adInteger, 0,
         0},
        {"SELECT CONVERT(INT, CAST('1900-01-01' AS DATETIME))", "0", adInteger, 0, 0},
        {"SELECT CONVERT(INT, CAST('2000-12-07 23:59:59.997' AS DATETIME))", "36866", adInteger,
         0, 0},
        {"SELECT CAST(CAST('1899-12-31 06:00' AS DATETIME) AS INT)", "-1", adInteger, 0, 0},
        {"SELECT COUNT(*) FROM (SELECT TOP (SELECT COUNT(*) - 1 FROM dbo.Valores) Id FROM "
         "Valores) AS x",
         "1", adInteger, 0, 0},
        {"SELECT Id FROM Valores ORDER BY Id OFFSET (SELECT COUNT(*) - 1 FROM dbo.Valores) ROWS "
         "FETCH NEXT (SELECT MIN(Id) FROM dbo.Valores) ROWS ONLY",
         "2", adInteger, 0, 0},
    });
    expectRefusals(c, {
        {"SELECT TOP (-1) Id FROM Valores", 1014},
        {"SELECT Id FROM Valores WHERE Id IN (SELECT TOP (-2) Id FROM Valores)", 1014},
    });
}

// A literal holding half of a surrogate pair has no form in the UTF-8 the database file keeps:
// the statement is refused naming that literal, never read with its closing apostrophe lost
// ("Incorrect syntax near ...") or stored as another text.
TEST(SqliteStoredValues, HalfASurrogatePairIsRefusedNamingItsLiteral)
{
    TestDatabase db;
    Connection &c = db.connection();
    valuesTable(c);
    const QString half = QString(QChar(0xD83D));
    // A list of strings, not a braced list: that would hold string builders whose parts are gone.
    const QStringList statements{QStringLiteral("SELECT N'a") + half + QStringLiteral("o', 1"),
                                 QStringLiteral("INSERT INTO Valores (Id, V) VALUES (1, 'a")
                                     + half + QStringLiteral("o')")};
    for (const QString &sql : statements) {
        try {
            c.execute(sql);
            ADD_FAILURE() << "ran: " << qPrintable(sql);
        } catch (const Exception &e) {
            EXPECT_TRUE(e.error().description.contains(QStringLiteral("'a\uFFFDo'")))
                << qPrintable(e.error().description);
        }
    }
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM Valores").toInt(), 0);
    // a whole pair is a character like any other
    const QString pair = QStringLiteral("\U0001F600");
    c.execute(QStringLiteral("INSERT INTO Valores (Id, V) VALUES (2, N'") + pair + u"')");
    EXPECT_EQ(scalar(c, "SELECT V FROM Valores WHERE Id = 2").toString(), pair);
}
