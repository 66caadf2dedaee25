// Arithmetic, conversions and LIKE as SQL Server answers them; each expected value, type or
// error number is the one SQL Server's reference pages give for the statement.
#include "platform/ado/connection.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "tests/platform/ado/sqlanswers.h"
#include "tests/support/db/testdatabase.h"

#include <gtest/gtest.h>

using namespace ado;
using namespace sqlanswers;

namespace {

// Integer columns of every width, a varchar and an nvarchar.
void numbers(Connection &c)
{
    c.execute("CREATE TABLE Numeros (Id INT, I INT, S SMALLINT, T TINYINT, B BIGINT, "
              "V VARCHAR(20), N NVARCHAR(20))");
    c.execute("INSERT INTO Numeros VALUES (1, 1, 1, 1, 1, 'Rosario  ', N'Rosario  '), "
              "(2, 2, NULL, 2, 2, 'rosario', N'Rosario'), (3, 0, 3, 3, 3, NULL, NULL)");
}

} // namespace

TEST(SqliteArithmetic, DivisionByZeroStopsTheStatement)
{
    TestDatabase db;
    Connection &c = db.connection();
    numbers(c);
    expectRefusals(c, {
        {"SELECT 1 / 0", 8134},
        {"SELECT 7 % 0", 8134},
        {"SELECT Id / I FROM Numeros", 8134},
        {"SELECT Id % I FROM Numeros", 8134},
        {"SELECT COUNT(*) FROM Numeros WHERE 10 / I > 1", 8134},
        {"SELECT 1e0 / I FROM Numeros WHERE Id = 3", 8134},
        {"SELECT 1.5 / I FROM Numeros WHERE Id = 3", 8134},
    });
    expectAnswers(c, {
        {"SELECT 7 / 2", "3", adInteger, 0, 0},
        {"SELECT -7 / 2", "-3", adInteger, 0, 0},
        {"SELECT 7 % 3", "1", adInteger, 0, 0},
        {"SELECT SUM(Id / I) FROM Numeros WHERE I <> 0", "2", adInteger, 0, 0},
    });
}

// Precision, scale, and length (Transact-SQL): integers are decimal(10,0) (smallint 5,0,
// tinyint 3,0, bigint 19,0), money decimal(19,4), 3.0 is numeric(2,1); past 38 digits the
// whole part is kept and the scale gives way down to 6.
TEST(SqliteArithmetic, DecimalResultsTakeSqlServersPrecisionAndScale)
{
    TestDatabase db;
    Connection &c = db.connection();
    numbers(c);
    c.execute("INSERT INTO V_MV_CPTETAREAS (TC, IdComprobante, Horas, ValorHora) "
              "VALUES ('FC', '1', 1.5, 100.1234)");
    expectAnswers(c, {
        {"SELECT 1 / 3.0", "0.333333", adNumeric, 17, 6},
        {"SELECT 2 / 3.0", "0.666666", adNumeric, 17, 6},
        {"SELECT 1.0 / 3", "0.333333333333", adNumeric, 13, 12},
        {"SELECT 0.05 * 3", "0.15", adNumeric, 13, 2},
        {"SELECT 1.5 + 1", "2.5", adNumeric, 12, 1},
        {"SELECT 1.5 - S FROM Numeros WHERE Id = 1", "0.5", adNumeric, 7, 1},
        {"SELECT 2.5 * T FROM Numeros WHERE Id = 2", "5", adNumeric, 6, 1},
        {"SELECT 2.5 * B FROM Numeros WHERE Id = 2", "5", adNumeric, 22, 1},
        {"SELECT 5.5 % 2", "1.5", adNumeric, 2, 1},
        {"SELECT Horas / 7 FROM V_MV_CPTETAREAS", "0.2142857142857", adNumeric, 29, 13},
        {"SELECT Horas * ValorHora FROM V_MV_CPTETAREAS", "150.1851", adNumeric, 38, 6},
        {"SELECT Horas * 1.005 FROM V_MV_CPTETAREAS", "1.5075", adNumeric, 23, 5},
        {"SELECT CAST(10 AS DECIMAL(38,10)) / CAST(3 AS DECIMAL(38,10))", "3.333333",
         adNumeric, 38, 6},
        {"SELECT CAST(1.5 AS DECIMAL(38,1)) * 1.5", "2.25", adNumeric, 38, 2},
        {"SELECT CAST(1 AS DECIMAL(20,10)) / CAST(4 AS DECIMAL(20,10))", "0.25", adNumeric, 38,
         18},
        {"SELECT ValorHora * 2 FROM V_MV_CPTETAREAS", "200.2468", adCurrency, 19, 4},
    });
}

TEST(SqliteArithmetic, IntegersOutOfTheirRangeOverflow)
{
    TestDatabase db;
    Connection &c = db.connection();
    numbers(c);
    c.execute("INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido) VALUES "
              "(2147483647, 'Último'), (1, 'Primero')");
    expectRefusals(c, {
        {"SELECT 2147483647 + 1", 8115},
        {"SELECT -2147483647 - 2", 8115},
        {"SELECT 65536 * 65536", 8115},
        {"SELECT SUM(IdContacto) FROM MA_VINCULARI", 8115},
        {"SELECT CAST(9223372036854775807 AS BIGINT) + 1", 8115},
        {"SELECT IdContacto + 1 FROM MA_VINCULARI WHERE IdContacto > 1", 8115},
        {"UPDATE MA_VINCULARI SET IdContacto = IdContacto + 1 WHERE IdContacto > 1", 8115},
        {"INSERT INTO MA_VINCULARI (IdContacto) VALUES (2147483648)", 8115},
        {"INSERT INTO Numeros (I) VALUES (-2147483649)", 8115},
        {"INSERT INTO Numeros (S) VALUES (32768)", 220},
        {"INSERT INTO Numeros (T) VALUES (256)", 220},
        {"INSERT INTO Numeros (T) VALUES (-1)", 220},
        {"UPDATE Numeros SET S = 40000 WHERE Id = 1", 220},
        {"UPDATE Numeros SET T = T * 100 WHERE Id = 3", 220},
        {"INSERT INTO Numeros (B) VALUES (9223372036854775808)", 8115},
    });
    // nothing of a refused statement is stored
    EXPECT_EQ(c.execute("SELECT MAX(IdContacto) FROM MA_VINCULARI").field(0).value().toLongLong(),
              2147483647);
    EXPECT_EQ(c.execute("SELECT COUNT(*) FROM Numeros").field(0).value().toInt(), 3);
    EXPECT_EQ(c.execute("SELECT S FROM Numeros WHERE Id = 1").field(0).value().toInt(), 1);
    // A recordset's field refuses the value before AddNew/Update sends it.
    Recordset rs;
    rs.open("SELECT * FROM Numeros WHERE 1 = 0", c, adOpenStatic, adLockOptimistic);
    rs.addNew();
    rs.setValue("Id", 9);
    for (const auto &[field, value] : {std::pair{"S", 70000}, {"T", 256}, {"T", -1}}) {
        try {
            rs.setValue(QString::fromLatin1(field), value);
            ADD_FAILURE() << field << " took " << value;
        } catch (const Exception &e) {
            EXPECT_EQ(e.error().number, errc::DataConversion) << field;
        }
    }
    rs.setValue("S", 32767);
    rs.update();
    // Values at the ends of each range, and texts that read as numbers, go in.
    c.execute("INSERT INTO Numeros (Id, I, S, T, B) VALUES "
              "(4, -2147483648, -32768, 255, 9223372036854775807), (5, ' 12 ', '', '7', 0)");
    expectAnswers(c, {
        {"SELECT I FROM Numeros WHERE Id = 4", "-2147483648", adInteger, 0, 0},
        {"SELECT B FROM Numeros WHERE Id = 4", "9223372036854775807", adBigInt, 0, 0},
        {"SELECT I + S + T FROM Numeros WHERE Id = 5", "19", adInteger, 0, 0},
        {"SELECT 2147483648 + 1", "2147483649", adNumeric, 11, 0},
        {"SELECT SUM(IdContacto) FROM MA_VINCULARI WHERE IdContacto = 1", "1", adInteger, 0, 0},
        {"SELECT SUM(CAST(IdContacto AS BIGINT)) FROM MA_VINCULARI", "2147483648", adBigInt, 0, 0},
    });
}

// ABS (Transact-SQL), - (Negative) and / (Divide): the result has its operand's type, so int's
// lowest value made positive by ABS, negated or divided by -1 is no int (8115), nor is
// bigint's a bigint; every other value, and a divisor other than -1, stays within the type.
TEST(SqliteArithmetic, TheLowestIntegerHasNoOpposite)
{
    TestDatabase db;
    Connection &c = db.connection();
    numbers(c);
    c.execute("INSERT INTO Numeros (Id, I, B) VALUES (4, -2147483648, -9223372036854775807 - 1), "
              "(5, -2147483647, -9223372036854775807)");
    c.execute("INSERT INTO Numeros (Id, I) VALUES (6, -1)");
    withPlansOnAndOff([&c] {
        expectRefusals(c, {
            {"SELECT CAST(-2147483648 AS INT) / -1", 8115},
            {"SELECT -CAST(-2147483648 AS INT)", 8115},
            {"SELECT ABS(CAST(-2147483648 AS INT))", 8115},
            {"SELECT I / -1 FROM Numeros WHERE Id = 4", 8115},
            {"SELECT n.I / d.I FROM Numeros n, Numeros d WHERE n.Id = 4 AND d.Id = 6", 8115},
            {"SELECT -I FROM Numeros WHERE Id = 4", 8115},
            {"SELECT ABS(I) FROM Numeros WHERE Id = 4", 8115},
            {"SELECT COUNT(*) FROM Numeros WHERE -I > 0", 8115},
            {"SELECT -B FROM Numeros WHERE Id = 4", 8115},
            {"SELECT ABS(B) FROM Numeros WHERE Id = 4", 8115},
            {"SELECT B / -1 FROM Numeros WHERE Id = 4", 8115},
        });
        expectAnswers(c, {
            {"SELECT CAST(-2147483647 AS INT) / -1", "2147483647", adInteger, 0, 0},
            {"SELECT -I FROM Numeros WHERE Id = 5", "2147483647", adInteger, 0, 0},
            {"SELECT ABS(I) FROM Numeros WHERE Id = 5", "2147483647", adInteger, 0, 0},
            {"SELECT I / 2 FROM Numeros WHERE Id = 4", "-1073741824", adInteger, 0, 0},
            {"SELECT I % -1 FROM Numeros WHERE Id = 4", "0", adInteger, 0, 0},
            {"SELECT -B FROM Numeros WHERE Id = 5", "9223372036854775807", adBigInt, 0, 0},
            {"SELECT -2147483648", "-2147483648", adNumeric, 10, 0},
        });
    });
}

TEST(SqliteArithmetic, AverageOfIntegersIsAnInteger)
{
    TestDatabase db;
    Connection &c = db.connection();
    numbers(c);
    c.execute("INSERT INTO Numeros (Id, I) VALUES (7, -1), (7, -2)");
    expectAnswers(c, {
        {"SELECT AVG(I) FROM Numeros WHERE Id IN (1, 2)", "1", adInteger, 0, 0},
        {"SELECT AVG(I) FROM Numeros WHERE Id = 7", "-1", adInteger, 0, 0},
        {"SELECT AVG(T) FROM Numeros", "2", adInteger, 0, 0},
        {"SELECT AVG(DISTINCT Id) FROM Numeros", "3", adInteger, 0, 0},
        {"SELECT AVG(CAST(I AS DECIMAL(5,1))) FROM Numeros WHERE Id IN (1, 2)", "1.5",
         adNumeric, 38, 6},
    });
}

// Data type precedence: a text meeting a number converts to the number's type, and fails
// where it reads as none.
TEST(SqliteArithmetic, TextsConvertToTheNumberTheyMeet)
{
    TestDatabase db;
    Connection &c = db.connection();
    numbers(c);
    expectRefusals(c, {
        {"SELECT 'a' + 1", 245},
        {"SELECT 1 - 'a'", 245},
        {"SELECT '1.5' + 1", 245},
        {"SELECT COUNT(*) FROM Numeros WHERE I = 'x'", 245},
        {"SELECT COUNT(*) FROM Numeros WHERE I IN ('1', 'x')", 245},
        {"SELECT CASE WHEN Id = 1 THEN 'a' ELSE 1 END FROM Numeros", 245},
        {"SELECT 'x' UNION ALL SELECT 1", 245},
        {"SELECT ISNULL(S, 65535) FROM Numeros WHERE Id = 2", 220},
    });
    expectAnswers(c, {
        {"SELECT '12' + 1", "13", adInteger, 0, 0},
        {"SELECT COUNT(*) FROM Numeros WHERE I = ''", "1", adInteger, 0, 0},
        {"SELECT COUNT(*) FROM Numeros WHERE I = ' 2 '", "1", adInteger, 0, 0},
        {"SELECT COUNT(*) FROM Numeros WHERE I IN ('1', '2')", "2", adInteger, 0, 0},
        {"SELECT CASE WHEN Id = 1 THEN '7' ELSE 1 END FROM Numeros WHERE Id = 1", "7",
         adInteger, 0, 0},
        {"SELECT CASE WHEN Id = 0 THEN 'a' ELSE 1 END FROM Numeros WHERE Id = 1", "1",
         adInteger, 0, 0},
        {"SELECT 1 UNION ALL SELECT 2.5", "1", adNumeric, 11, 1},
        {"SELECT '8' UNION ALL SELECT 1", "8", adInteger, 0, 0},
        {"SELECT ISNULL(S, 32767) FROM Numeros WHERE Id = 2", "32767", adSmallInt, 0, 0},
    });
}

// LIKE: over char and varchar the matched value's trailing blanks do not count; over nchar and
// nvarchar they do; in a WHERE and in a CASE alike.
TEST(SqliteArithmetic, LikeIgnoresTrailingBlanksOfVarcharValues)
{
    TestDatabase db;
    Connection &c = db.connection();
    numbers(c);
    const struct { const char *where; int count; } cases[] = {
        {"V LIKE 'rosario'", 2},
        {"V LIKE 'Rosario  '", 1},
        {"V LIKE 'ros%o'", 2},
        {"V NOT LIKE 'rosario'", 0},
        {"V LIKE 'r!osario' ESCAPE '!'", 2},
        {"V LIKE 'ros' + 'ario'", 2},
        {"'abc  ' LIKE 'abc'", 3},
        {"N LIKE 'rosario'", 1},
        {"N LIKE 'rosario%'", 2},
    };
    for (const auto &k : cases) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM Numeros WHERE %1")
                                .arg(QString::fromUtf8(k.where));
        EXPECT_EQ(c.execute(sql).field(0).value().toInt(), k.count) << k.where;
        const QString inCase =
            QStringLiteral("SELECT SUM(CASE WHEN %1 THEN 1 ELSE 0 END) FROM Numeros")
                .arg(QString::fromUtf8(k.where));
        EXPECT_EQ(c.execute(inCase).field(0).value().toInt(), k.count) << inCase.toStdString();
    }
}

// LIKE (Transact-SQL), pattern matching with LIKE: over char and varchar values the blanks
// past the pattern's end do not count, whatever the pattern is (a column, a join's column, a
// subquery, an expression); a blank the pattern asks for still takes one of the value's; over
// nchar values, or with a Unicode pattern, every blank counts.
TEST(SqliteArithmetic, LikeIgnoresOnlyTheBlanksPastThePatternsEnd)
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute("CREATE TABLE Valores (Id INT, C CHAR(5), V VARCHAR(10), N NCHAR(5))");
    c.execute("CREATE TABLE Patrones (Id INT, P VARCHAR(10), Q NVARCHAR(10))");
    c.execute("INSERT INTO Valores VALUES (1, 'Bob', 'Bob  ', N'Bob'), (2, 'ab', 'ab ', N'ab')");
    c.execute("INSERT INTO Patrones VALUES (1, 'bob', N'bob'), (2, 'ab_', N'ab_')");
    const struct { const char *sql; int count; } cases[] = {
        {"SELECT COUNT(*) FROM Valores v JOIN Patrones p ON v.Id = p.Id AND v.C LIKE p.P", 2},
        {"SELECT COUNT(*) FROM Valores v, Patrones p WHERE v.Id = p.Id AND v.C LIKE p.P", 2},
        {"SELECT SUM(CASE WHEN v.C LIKE p.P THEN 1 ELSE 0 END) FROM Valores v "
         "JOIN Patrones p ON v.Id = p.Id", 2},
        {"SELECT COUNT(*) FROM Valores v WHERE EXISTS (SELECT 1 FROM Patrones p "
         "WHERE p.Id = v.Id AND v.C LIKE p.P)", 2},
        {"SELECT COUNT(*) FROM Valores v WHERE v.C LIKE (SELECT P FROM Patrones p "
         "WHERE p.Id = v.Id)", 2},
        {"SELECT COUNT(*) FROM Valores v JOIN Patrones p ON v.Id = p.Id "
         "WHERE v.V LIKE RTRIM(p.P) + ''", 2},
        {"SELECT COUNT(*) FROM Valores WHERE C LIKE 'ab_'", 1},
        {"SELECT COUNT(*) FROM Valores WHERE V LIKE 'ab_'", 1},
        {"SELECT COUNT(*) FROM Valores WHERE C LIKE 'ab  '", 1},
        {"SELECT COUNT(*) FROM Valores WHERE C LIKE 'ab______'", 0},
        {"SELECT COUNT(*) FROM Valores WHERE V LIKE 'ab  '", 0},
        {"SELECT COUNT(*) FROM Valores WHERE C LIKE '%b'", 2},
        {"SELECT COUNT(*) FROM Valores WHERE C LIKE 'a%_'", 1},
        {"SELECT COUNT(*) FROM Valores WHERE C NOT LIKE 'ab_'", 1},
        {"SELECT COUNT(*) FROM Valores v JOIN Patrones p ON v.Id = p.Id AND v.N LIKE p.P", 0},
        {"SELECT COUNT(*) FROM Valores v JOIN Patrones p ON v.Id = p.Id AND v.C LIKE p.Q", 0},
        {"SELECT COUNT(*) FROM Valores WHERE N LIKE 'bob'", 0},
    };
    withPlansOnAndOff([&] {
        for (const auto &k : cases)
            EXPECT_EQ(c.execute(k.sql).field(0).value().toInt(), k.count) << k.sql;
    });
}

// ROUND keeps its decimal's type, decimal(p, s): a carry past p digits overflows.
TEST(SqliteArithmetic, RoundKeepsTheDecimalsType)
{
    TestDatabase db;
    Connection &c = db.connection();
    expectRefusals(c, {
        {"SELECT ROUND(748.58, -3)", 8115},
        {"SELECT ROUND(99.5, 0)", 8115},
        {"SELECT ROUND(CAST(9.99 AS DECIMAL(3,2)), 1)", 8115},
    });
    expectAnswers(c, {
        {"SELECT ROUND(CAST(748.58 AS DECIMAL(6,2)), -3)", "1000.00", adNumeric, 6, 2},
        {"SELECT ROUND(748.58, -2)", "700.00", adNumeric, 5, 2},
        {"SELECT ROUND(748.58, -4)", "0.00", adNumeric, 5, 2},
        {"SELECT ROUND(99.5, 0, 1)", "99.0", adNumeric, 3, 1},
        {"SELECT ROUND(123.4567, 2, 1)", "123.4500", adNumeric, 7, 4},
    });
}
