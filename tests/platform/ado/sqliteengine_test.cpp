#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/connectionstring.h"
#include "platform/ado/exception.h"
#include "platform/ado/functionregistry.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/functions/sqlitelikematch.h"
#include "platform/ado/sqlite/sqliteliteralinsert.h"
#include "platform/text/currency.h"
#include "tests/support/db/refusals.h"
#include "tests/support/db/rows.h"
#include "tests/support/db/testdatabase.h"

#include <gtest/gtest.h>

using namespace ado;
using refusals::failure;
using rows::scalar;

TEST(SqliteEngine, TextsCompareAsSqlServerDoes)
{
    TestDatabase db;
    db.exec("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('A1', 'Ñandú '), "
            "('a2', 'nandu'), ('A3', 'Árbol'), ('A4', 'arbol'), ('A5', 'Zeta')");
    Connection &c = db.connection();
    // Case and trailing blanks ignored, accents kept.
    const auto count = [&](const char *where) {
        return scalar(c, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE ")
                             + QString::fromUtf8(where)).toInt();
    };
    EXPECT_EQ(count("Descripcion = 'ÑANDÚ'"), 1);
    EXPECT_EQ(count("Descripcion = 'ARBOL  '"), 1);
    EXPECT_EQ(count("CODIGO = 'A2'"), 1);
    // Accented letters sort beside their plain ones, "ñ" after "n".
    Recordset rs = c.execute("SELECT Descripcion FROM MA_CUENTAS ORDER BY Descripcion");
    QStringList order;
    for (; !rs.eof(); rs.moveNext())
        order << rs.field(0).toString().trimmed();
    EXPECT_EQ(order, (QStringList{"arbol", "Árbol", "nandu", "Ñandú", "Zeta"}));
    // A key that differs only in case is a duplicate.
    EXPECT_EQ(failure(c, "INSERT INTO MA_CUENTAS (CODIGO) VALUES ('a1')").nativeError,
              native::DuplicateKey);
}

TEST(SqliteEngine, LikeFoldsAccentedLettersAndKnowsSets)
{
    TestDatabase db;
    db.exec("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('1', 'PEÑA'), ('2', 'peña'), "
            "('3', 'pena'), ('4', 'R_1'), ('5', 'RX1')");
    Connection &c = db.connection();
    const struct { const char *where; int count; } cases[] = {
        {"Descripcion LIKE '%peñ%'", 2},
        {"Descripcion LIKE 'P_NA'", 1},   // "ñ" is no "n"
        {"Descripcion LIKE 'PE_A'", 3},
        {"Descripcion LIKE '[p]e[nñ]a'", 3},
        {"Descripcion LIKE '[^p]%'", 2},
        {"Descripcion LIKE 'R!_1' ESCAPE '!'", 1},
        {"Descripcion LIKE 'r%'", 2},
    };
    for (const auto &k : cases) {
        EXPECT_EQ(scalar(c, QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS WHERE ")
                                + QString::fromUtf8(k.where)).toInt(), k.count) << k.where;
    }
}

// A statement reads its pattern once and matches plain-and-"%" patterns piece by piece; every
// pattern must still answer as the general matcher does, on ASCII and accented texts.
TEST(SqliteEngine, LikeInStatementsAnswersAsTheMatcher)
{
    TestDatabase db;
    Connection &c = db.connection();
    const char *const patterns[] = {"", "%", "%%", "a", "A%", "%a", "%B%c%", "ab%bc", "a%a",
                                    "%ÑA%", "ñ%", "%á", "[a-c]%", "_b%", "a!%%", "%x% %"};
    const char *const texts[] = {"", "a", "abc", "ABBC", "abc ", "aa", "ña", "pÑa", "Á",
                                 "xá", "b", "a%b", "x y", "cab"};
    for (const char *p : patterns) {
        for (const char *t : texts) {
            const QString pattern = QString::fromUtf8(p);
            const QString text = QString::fromUtf8(t);
            const char32_t escape = pattern.contains(u'!') ? U'!' : 0;
            const bool expected = sqlite::likeMatch(pattern, text, escape);
            const QString sql = QStringLiteral("SELECT CASE WHEN N'") + text
                + QStringLiteral("' LIKE N'") + pattern + u'\''
                + (escape ? QStringLiteral(" ESCAPE '!'") : QString())
                + QStringLiteral(" THEN 1 ELSE 0 END");
            EXPECT_EQ(scalar(c, sql).toInt(), expected ? 1 : 0) << p << " / " << t;
        }
    }
}

TEST(SqliteEngine, InsertLiteralsAreSplitFromTheirShape)
{
    const struct { const char *sql; const char *shape; QVariantList values; } cases[] = {
        {"INSERT INTO T (a, b, c) VALUES (1, 'x''y', NULL)",
         "INSERT INTO T (a, b, c) VALUES (?, ?, NULL)", {qint64(1), QStringLiteral("x'y")}},
        {" insert into [T] values ('', 'ñ'), (007, '')", " insert into [T] values (?, ?), (?, ?)",
         {QString(""), QStringLiteral("ñ"), qint64(7), QString("")}},
    };
    for (const auto &k : cases) {
        const auto split = sqlite::literalInsert(QString::fromUtf8(k.sql));
        ASSERT_TRUE(split.has_value()) << k.sql;
        EXPECT_EQ(split->shape, QString::fromUtf8(k.shape));
        EXPECT_EQ(split->values, k.values);
        for (const QVariant &v : split->values)
            EXPECT_FALSE(v.isNull()) << k.sql;
    }
    // Anything else runs as written.
    const char *const others[] = {
        "INSERT INTO T (a) VALUES (1.5)", "INSERT INTO T (a) VALUES (-1)",
        "INSERT INTO T (a) VALUES (kq_convert('MONEY', 1))", "INSERT INTO T (a) VALUES (?)",
        "INSERT INTO T (a) SELECT 1", "INSERT INTO T DEFAULT VALUES",
        "INSERT INTO T (a) VALUES ('x'); DELETE FROM T", "INSERT INTO T (a) VALUES ('x)",
        "INSERT INTO T (a) VALUES (12345678901234567890)", "UPDATE T SET a = 1",
        "INSERT INTO T (a) VALUES (1) RETURNING a"};
    for (const char *sql : others)
        EXPECT_FALSE(sqlite::literalInsert(QString::fromUtf8(sql)).has_value()) << sql;
}

TEST(SqliteEngine, InsertTextsStoreTheirLiteralsAsWritten)
{
    TestDatabase db;
    Connection &c = db.connection();
    // The same shape twice, so that the second runs compiled from the cache.
    for (int i = 0; i < 3; ++i) {
        c.execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('C%1', "
                                 "'O''Brien %1')").arg(i));
    }
    c.execute("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('C9', '')");
    EXPECT_EQ(scalar(c, "SELECT Descripcion FROM MA_CUENTAS WHERE CODIGO = 'C2'").toString(),
              QStringLiteral("O'Brien 2"));
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM MA_CUENTAS WHERE Descripcion = '' "
                        "AND Descripcion IS NOT NULL").toInt(), 1);
    // A failing row reports as before: the key is a duplicate.
    EXPECT_EQ(failure(c, "INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('c1', 'x')")
                  .nativeError,
              native::DuplicateKey);
}

TEST(SqliteEngine, FunctionsOfTheRewriteContract)
{
    TestDatabase db;
    Connection &c = db.connection();
    const struct { const char *expr; const char *expected; } cases[] = {
        {"LEN('ab  ')", "2"},
        {"CHARINDEX('B', 'abcb')", "2"},
        {"CHARINDEX('b', 'abcb', 3)", "4"},
        {"CHARINDEX('z', 'abc')", "0"},
        {"'[' || SPACE(3) || ']'", "[   ]"},
        {"REPLICATE('ab', 3)", "ababab"},
        {"kq_isnull(NULL, 'x')", "x"},
        {"DATEPART('weekday', '2024-12-30') * 100 + DATEPART('month', '2024-12-30')", "112"},
        {"DATENAME('month', '2024-12-30')", "Diciembre"},
        {"YEAR('2024-03-05 10:00:00') * 10000 + MONTH('2024-03-05') * 100 + DAY('2024-03-05')",
         "20240305"},
        {"UPPER('ñandú')", "ÑANDÚ"},
        {"SUBSTRING('abcdef', 0, 3)", "ab"},
        {"SUBSTRING('abcdef', 2, 3)", "bcd"},
        {"REPLACE('aXbx', 'x', '-')", "a-b-"},
        {"DATEADD('day', 1, '2024-02-28 10:00:00')", "2024-02-29 10:00:00"},
        {"DATEADD('mm', 1, '2024-01-31')", "2024-02-29 00:00:00"},
        {"DATEDIFF('day', '2024-01-31 23:59:00', '2024-02-01 00:01:00')", "1"},
        {"DATEDIFF('month', '2023-12-31', '2024-01-01')", "1"},
        {"ROUND(2.5, 0)", "3"},
        {"ROUND(1234, -2)", "1200"},
        {"STR(12.6)", "        13"},
        {"STR(3.14159, 6, 2)", "  3.14"},
        {"kq_left('abcdef', 2) || kq_right('abcdef', 2)", "abef"},
        {"kq_convert('NVARCHAR', '2024-12-31 10:30:00', 103)", "31/12/2024"},
        {"kq_convert('VARCHAR(10)', '2024-12-31 10:30:00', 101)", "12/31/2024"},
        {"kq_convert('VARCHAR', '2024-12-31 10:30:00', 112)", "20241231"},
        {"kq_convert('VARCHAR', '2024-12-31 10:30:05', 108)", "10:30:05"},
        {"kq_convert('VARCHAR', '2024-12-31 10:30:05', 120)", "2024-12-31 10:30:05"},
        {"kq_convert('VARCHAR', '2024-12-31 10:30:05', 23)", "2024-12-31"},
        {"kq_convert('DATETIME', '31/12/2024', 103)", "2024-12-31 00:00:00"},
        {"kq_convert('DATETIME', '12/31/2024', 101)", "2024-12-31 00:00:00"},
        {"kq_convert('DATETIME', '20241231')", "2024-12-31 00:00:00"},
        {"kq_convert('INT', ' 42 ') + 1", "43"},
        {"kq_convert('NUMERIC(18,2)', '12.5') * 2", "25"},
        {"kq_convert('VARCHAR(3)', 'abcdef')", "abc"},
        {"kq_convert('NVARCHAR', 42)", "42"},
        {"kq_add('ab', 'cd')", "abcd"},
        {"kq_add('2', 3) * 10 + kq_add(1.5, 2)", "53.5"},
        {"kq_add(9223372036854775807, 1) > 0", "1"},
        {"kq_add('2024-02-28 10:00:00', 1.5)", "2024-02-29 22:00:00"},
        {"kq_add(NULL, 'x') IS NULL AND kq_add(1, NULL) IS NULL", "1"},
    };
    for (const auto &k : cases) {
        const QVariant v = scalar(c, QStringLiteral("SELECT ") + QString::fromUtf8(k.expr));
        // Computed dates come back as dates, as from SQL Server.
        const QString text = v.typeId() == QMetaType::QDateTime
                                 ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                 : v.toString();
        EXPECT_EQ(text, QString::fromUtf8(k.expected)) << k.expr;
    }
    const QString now = scalar(c, "SELECT GETDATE()").toDateTime().toString(Qt::ISODate);
    EXPECT_EQ(now.left(10), QDate::currentDate().toString(Qt::ISODate));
    // Conversions that SQL Server refuses fail with its numbers.
    EXPECT_EQ(failure(c, "SELECT kq_convert('INT', '12abc')").nativeError, native::Conversion);
    EXPECT_EQ(failure(c, "SELECT kq_convert('NUMERIC', 'x')").nativeError,
              native::ConversionFailed);
    EXPECT_EQ(failure(c, "SELECT kq_convert('DATETIME', 'x', 103)").nativeError, 241);
    // a day no calendar has is out of range
    EXPECT_EQ(failure(c, "SELECT kq_convert('DATETIME', '31/02/2024', 103)").nativeError, 242);
    EXPECT_EQ(failure(c, "SELECT kq_add('12abc', 1)").nativeError, native::Conversion);
}

// The engine knows no function of the program's own until the program registers it; the type
// it declares for the result decides how the literal beside the call reads.
TEST(SqliteEngine, ProgramFunctionsAreKnownOnlyOnceRegistered)
{
    TestDatabase db;
    db.exec(QStringLiteral("CREATE TABLE T_FECHAS (F DATETIME NULL); "
                           "INSERT INTO T_FECHAS VALUES ('2024-05-06 13:14:15');"));
    const QString sql = QStringLiteral(
        "SELECT KQ_PRIMERO_DE_MES(F), KQ_PRIMERO_DE_MES(NULL) FROM T_FECHAS "
        "WHERE DBO.KQ_PRIMERO_DE_MES(F) = '01/05/2024'");
    EXPECT_TRUE(failure(db.connection(), sql).description.contains(u"KQ_PRIMERO_DE_MES"));
    EXPECT_TRUE(failure(db.connection(), QStringLiteral("SELECT FN_SOLO_FECHA('2024-05-06')"))
                    .description.contains(u"FN_SOLO_FECHA"));

    registerFunction({QStringLiteral("KQ_PRIMERO_DE_MES"), {QStringLiteral("DATETIME")},
                      QStringLiteral("DATETIME"), [](const QVariantList &arguments) {
                          if (arguments.value(0).isNull())
                              return QVariant();
                          const QDate d = arguments.value(0).toDateTime().date();
                          return QVariant(QDate(d.year(), d.month(), 1));
                      }});
    Connection c;
    c.open(db.connectionString());
    Recordset rs = c.execute(sql);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(0).value().toDateTime(), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    EXPECT_TRUE(rs.field(1).value().isNull());
}

TEST(SqliteEngine, PlusBetweenColumnsJoinsTextsAndAddsNumbers)
{
    TestDatabase db;
    db.exec("CREATE TABLE T_SUMA (Cliente VARCHAR(6), Codigo VARCHAR(4), Sucursal VARCHAR(2), "
            "nCliente INT, nCodigo INT, nSucursal MONEY);"
            "INSERT INTO T_SUMA VALUES ('000123', '0045', '01', 123, 45, 0.5), "
            "('000124', NULL, '02', 124, NULL, 2)");
    Connection &c = db.connection();
    Recordset rs = c.execute("SELECT Cliente + Codigo + Sucursal AS Id, "
                             "nCliente + nCodigo + nSucursal AS Suma, "
                             "Cliente + '-' + Sucursal AS Texto FROM T_SUMA ORDER BY Cliente");
    EXPECT_EQ(rs.field("Id").value(), QVariant(QStringLiteral("000123004501")));
    EXPECT_EQ(rs.field("Suma").value().toDouble(), 168.5);
    EXPECT_EQ(rs.field("Texto").value(), QVariant(QStringLiteral("000123-01")));
    rs.moveNext();
    // Null on either side gives Null, as SQL Server's "+" does.
    EXPECT_TRUE(rs.field("Id").isNull());
    EXPECT_TRUE(rs.field("Suma").isNull());
    EXPECT_EQ(rs.field("Texto").value(), QVariant(QStringLiteral("000124-02")));
}

TEST(SqliteEngine, FailuresCarrySqlServerNumbers)
{
    TestDatabase db;
    db.exec("CREATE TABLE T_FK (Id INT PRIMARY KEY, Cuenta VARCHAR(15) REFERENCES MA_CUENTAS "
            "(CODIGO)); CREATE UNIQUE INDEX UX_DESC ON MA_CUENTAS (Descripcion);"
            "INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('A', 'uno')");
    Connection &c = db.connection();
    const struct { const char *sql; qint32 native, number; const char *state; } cases[] = {
        {"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('A')", native::DuplicateKey,
         errc::IntegrityViolation, "23000"},
        {"INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('B', 'UNO')",
         native::DuplicateKeyIndex, errc::IntegrityViolation, "23000"},
        {"INSERT INTO TA_USUARIOS (Nombre) VALUES ('x')", native::NullNotAllowed,
         errc::IntegrityViolation, "23000"},
        {"INSERT INTO T_FK VALUES (1, 'ZZZ')", native::ReferenceConflict,
         errc::IntegrityViolation, "23000"},
        {"SELECT * FROM NO_EXISTE", native::NoSuchTable, errc::NoTable, "42S02"},
        {"SELECT NoColumna FROM MA_CUENTAS", native::NoSuchColumn, errc::ErrorsInCommand,
         "42S22"},
        {"SELECT * FROM MA_CUENTAS WHERE (", native::Syntax, errc::ErrorsInCommand, "42000"},
        {"INSERT INTO MA_CUENTAS (CODIGO) VALUES ('1234567890123456')", native::Truncation,
         errc::DataOverflow, "22001"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.sql);
        const Error e = failure(c, QString::fromUtf8(k.sql));
        EXPECT_EQ(e.nativeError, k.native);
        EXPECT_EQ(e.number, k.number);
        EXPECT_EQ(e.sqlState, QString::fromLatin1(k.state));
        EXPECT_EQ(c.errors().item(0).nativeError, k.native);
    }
    // Constraint failures are followed by SQL Server's closing message.
    failure(c, "INSERT INTO MA_CUENTAS (CODIGO) VALUES ('A')");
    ASSERT_EQ(c.errors().count(), 2);
    EXPECT_EQ(c.errors().item(1).nativeError, native::StatementTerminated);
    // The list describes the last operation only.
    c.execute("SELECT 1");
    EXPECT_TRUE(c.errors().isEmpty());
}

TEST(SqliteEngine, StatementsNestedTooDeeplyAreRefusedWith191)
{
    TestDatabase db;
    Connection &c = db.connection();
    const int n = 400000;
    const QString deep[] = {
        "SELECT " + QString(n, u'(') + '1' + QString(n, u')'),
        "SELECT * FROM MA_CUENTAS WHERE CODIGO IN " + QString(n, u'(') + "'A'"
            + QString(n, u')'),
        "SELECT " + QStringLiteral("- ").repeated(n) + '1',
        "SELECT " + QStringLiteral("CASE WHEN 1 = 1 THEN ").repeated(n / 10) + '1'
            + QStringLiteral(" END").repeated(n / 10),
        "SELECT " + QStringLiteral("ISNULL(").repeated(n) + '1' + QStringLiteral(", 2)").repeated(n),
        QStringLiteral("IF 1 = 1 ").repeated(n) + "SELECT 1",
        QStringLiteral("BEGIN ").repeated(n) + "SELECT 1" + QStringLiteral(" END").repeated(n),
        "SELECT " + QString(150, u'(') + '1' + QString(150, u')'),
    };
    for (const QString &sql : deep) {
        SCOPED_TRACE(sql.left(40).toStdString());
        const Error e = failure(c, sql);
        EXPECT_EQ(e.nativeError, native::NestedTooDeeply);
        EXPECT_EQ(e.sqlState, QStringLiteral("42000"));
    }
    // Nesting the program writes still runs.
    EXPECT_EQ(scalar(c, "SELECT " + QString(20, u'(') + '1' + QString(20, u')')).toInt(), 1);
}

TEST(SqliteEngine, TextsLongerThanTheirColumnAreRefused)
{
    TestDatabase db;
    Connection &c = db.connection();
    // CODIGO is VARCHAR(15), TIPOVISTA VARCHAR(2): letters count, accented ones as one.
    c.execute("INSERT INTO MA_CUENTAS (CODIGO, TIPOVISTA) VALUES ('ÑÑÑÑÑÑÑÑÑÑÑÑÑÑÑ', 'ab'), "
              "('B  ', 'c   ')");   // blanks past the length are cut, as SQL Server cuts them
    EXPECT_THROW(c.execute("UPDATE MA_CUENTAS SET TIPOVISTA = 'abc' WHERE CODIGO = 'B'"),
                 Exception);
    ASSERT_EQ(c.errors().count(), 2);
    EXPECT_EQ(c.errors().item(0).nativeError, native::Truncation);
    EXPECT_EQ(c.errors().item(0).description, "String or binary data would be truncated.");
    EXPECT_EQ(c.errors().item(1).nativeError, native::StatementTerminated);
    // Nothing of the refused statement is written, also through a recordset.
    Recordset rs;
    rs.open("SELECT * FROM MA_CUENTAS", c, adOpenDynamic, adLockOptimistic);
    rs.addNew();
    rs.setValue("CODIGO", QStringLiteral("C"));
    rs.setValue("Descripcion", QString(101, u'x'));
    EXPECT_THROW(rs.update(), Exception);
    EXPECT_EQ(c.errors().item(0).nativeError, native::Truncation);
    EXPECT_EQ(rs.editMode(), adEditAdd);
    rs.cancelUpdate();
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) || TIPOVISTA FROM MA_CUENTAS WHERE CODIGO = 'B'")
                  .toString(), "1c ");
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM MA_CUENTAS").toInt(), 2);
}

TEST(SqliteEngine, BoundTextsKeepEveryCharacter)
{
    TestDatabase db;
    Connection &c = db.connection();
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("ñ");
    const struct { const char *codigo; QString descripcion; } rows[] = {
        {"A", withNul}, {"B", QStringLiteral("")}, {"C", QStringLiteral("Caja ñandú")},
    };
    Recordset rs;
    rs.open("SELECT * FROM MA_CUENTAS WHERE 1 = 0", c, adOpenDynamic, adLockOptimistic);
    for (const auto &r : rows) {
        rs.addNew();
        rs.setValue("CODIGO", QString::fromUtf8(r.codigo));
        rs.setValue("Descripcion", r.descripcion);
        rs.update();
    }
    for (const auto &r : rows) {
        const QVariant stored = scalar(c, QStringLiteral("SELECT Descripcion FROM MA_CUENTAS "
                                                         "WHERE CODIGO = '%1'").arg(r.codigo));
        EXPECT_EQ(stored, QVariant(r.descripcion)) << r.codigo;
    }
    // The length check counts past the NUL: TIPOVISTA is VARCHAR(2).
    rs.addNew();
    rs.setValue("CODIGO", QStringLiteral("D"));
    rs.setValue("TIPOVISTA", withNul);
    EXPECT_THROW(rs.update(), Exception);
    EXPECT_EQ(c.errors().item(0).nativeError, native::Truncation);
    rs.cancelUpdate();
}

TEST(SqliteEngine, AddedRowsWriteEveryKindOfValue)
{
    // One INSERT serves every row (the same fields assigned), its values of every kind mixed:
    // short texts, long ones, whole numbers past 32 bits, flags, dates, amounts and Null.
    TestDatabase db;
    Connection &c = db.connection();
    c.execute("CREATE TABLE T_FILAS (Id INT PRIMARY KEY, Corto VARCHAR(20), Largo TEXT, "
              "Grande BIGINT, Marca BIT, Fecha DATETIME, Importe MONEY)");
    const QString longText = QString(QString(300, u'ñ') + u'!');
    const QDateTime leap(QDate(2024, 2, 29), QTime(10, 30));
    const QVariant amount = text::Currency::fromString("-12.3456").toVariant();
    const QVector<QVector<QVariant>> rows = {
        {1, QStringLiteral("Peña"), longText, qlonglong(1) << 40, true, leap, amount},
        {2, QStringLiteral(""), QStringLiteral("corto"), qlonglong(-5), false, nullValue(),
         nullValue()},
        {3, nullValue(), QString(QStringLiteral("a") + QChar(0) + u'b'), nullValue(), nullValue(),
         leap, amount},
    };
    const QStringList names = {"Id", "Corto", "Largo", "Grande", "Marca", "Fecha", "Importe"};
    Recordset rs;
    rs.open("SELECT * FROM T_FILAS WHERE 1 = 0", c, adOpenDynamic, adLockOptimistic);
    for (const QVector<QVariant> &row : rows) {
        rs.addNew();
        for (qsizetype f = 0; f < names.size(); ++f)
            rs.setValue(names.at(f), row.at(f));
        rs.update();
    }
    Recordset back = c.execute("SELECT * FROM T_FILAS ORDER BY Id");
    for (const Recordset &read : {rs, back}) {
        Recordset r = read;
        ASSERT_EQ(r.recordCount(), rows.size());
        r.moveFirst();
        for (const QVector<QVariant> &row : rows) {
            for (qsizetype f = 0; f < names.size(); ++f) {
                const QVariant value = r.value(names.at(f));
                EXPECT_EQ(value.isNull(), row.at(f).isNull()) << r.absolutePosition() << f;
                if (!row.at(f).isNull()) {
                    EXPECT_EQ(value, row.at(f)) << r.absolutePosition() << f;
                }
            }
            r.moveNext();
        }
    }
}

TEST(SqliteEngine, EachDatabaseIsTypedByItsOwnTables)
{
    // Databases alike but for one column's type, two of them the same: the difference of two
    // values is a datetime only where the column is one.
    TestDatabase first, same, other;
    const QString dated = QStringLiteral("CREATE TABLE T_VALORES (Valor DATETIME)");
    first.exec(dated);
    same.exec(dated);
    other.exec("CREATE TABLE T_VALORES (Valor INT)");
    const struct { TestDatabase *db; const char *values; QVariant difference; } cases[] = {
        {&first, "('20240103 12:00'), ('20240101')", QDateTime(QDate(1900, 1, 3), QTime(12, 0))},
        {&same, "('20240103 12:00'), ('20240101')", QDateTime(QDate(1900, 1, 3), QTime(12, 0))},
        {&other, "(5), (2)", 3},
    };
    for (const auto &k : cases) {
        Connection &c = k.db->connection();
        c.execute(QStringLiteral("INSERT INTO T_VALORES (Valor) VALUES %1").arg(k.values));
        EXPECT_EQ(scalar(c, "SELECT MAX(Valor) - MIN(Valor) FROM T_VALORES"), k.difference)
            << k.values;
    }
}

TEST(SqliteEngine, BatchesRunAsTheServerRunsThem)
{
    TestDatabase db;
    Connection &c = db.connection();
    // A constraint failure ends its statement, not the batch; the rest still runs.
    qint32 affected = 0;
    EXPECT_THROW(c.execute("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('A');"
                           "INSERT INTO MA_CUENTAS (CODIGO) VALUES ('A');"
                           "INSERT INTO MA_CUENTAS (CODIGO) VALUES ('B')", &affected),
                 Exception);
    EXPECT_EQ(c.errors().item(0).nativeError, native::DuplicateKey);
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM MA_CUENTAS").toInt(), 2);
    // RecordsAffected counts the changed rows; a select changes none.
    c.execute("UPDATE MA_CUENTAS SET TITULO = 1", &affected);
    EXPECT_EQ(affected, 2);
    c.execute("SELECT * FROM MA_CUENTAS", &affected);
    EXPECT_EQ(affected, -1);
    // The first result that has columns comes back; a statement without rows gives a closed one.
    EXPECT_EQ(c.execute("UPDATE MA_CUENTAS SET TITULO = 0; SELECT COUNT(*) AS N FROM MA_CUENTAS")
                  .field("n").value().toInt(), 2);
    EXPECT_EQ(c.execute("DELETE FROM MA_CUENTAS WHERE 1 = 0").state(), adStateClosed);
}

TEST(SqliteEngine, TransactionsNestAsTranCountDoes)
{
    TestDatabase db;
    Connection &c = db.connection();
    c.execute("BEGIN TRANSACTION");
    c.execute("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('A')");
    EXPECT_EQ(c.beginTrans(), 1);   // inside an open transaction: counted, not an error
    c.commitTrans();
    c.execute("ROLLBACK TRANSACTION");
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM MA_CUENTAS").toInt(), 0);
    c.beginTrans();
    c.execute("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('B')");
    c.commitTrans();
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM MA_CUENTAS").toInt(), 1);
    EXPECT_EQ(failure(c, "COMMIT TRANSACTION").nativeError, 3902);
}

TEST(SqliteEngine, TwoConnectionsShareOneFile)
{
    TestDatabase db;
    Connection other;
    other.open(db.connectionString());
    db.connection().beginTrans();
    db.connection().execute("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('A')");
    // The other workstation reads what was committed, and waits for the writer.
    EXPECT_EQ(scalar(other, "SELECT COUNT(*) FROM MA_CUENTAS").toInt(), 0);
    other.setCommandTimeout(1);
    const Error busy = failure(other, "INSERT INTO MA_CUENTAS (CODIGO) VALUES ('B')");
    EXPECT_EQ(busy.nativeError, native::LockTimeout);
    db.connection().commitTrans();
    other.execute("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('B')");
    EXPECT_EQ(scalar(db.connection(), "SELECT COUNT(*) FROM MA_CUENTAS").toInt(), 2);
}

// What the program builds itself opens as it is; the text read back keeps the password masked.
TEST(SqliteEngine, OpensWhatTheProgramBuilt)
{
    TestDatabase db;
    ConnectionInfo cinfo = parseConnectionString(db.connectionString());
    cinfo.setLogin(QStringLiteral("EMPRESA"), QStringLiteral("Clave77"));
    Connection other;
    other.open(cinfo);
    EXPECT_EQ(other.state(), adStateOpen);
    EXPECT_EQ(scalar(other, "SELECT COUNT(*) FROM MA_CUENTAS").toInt(), 0);
    EXPECT_FALSE(other.connectionString().contains(u"Clave77"));
}

TEST(SqliteEngine, DefaultDatabaseSwitchesToTheFileBeside)
{
    TestDatabase db;
    db.addSibling(QStringLiteral("KQ_ESTADISTICAS"));
    Connection &c = db.connection();
    EXPECT_EQ(c.defaultDatabase(), db.path());
    c.setDefaultDatabase(QStringLiteral("KQ_ESTADISTICAS"));
    c.execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('BaseDeDatos', "
              "'TIMEOUT', '30')");
    c.setDefaultDatabase(QStringLiteral("test"));
    EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TA_CONFIGURACION").toInt(), 0);
    c.setDefaultDatabase(QStringLiteral("KQ_ESTADISTICAS"));
    EXPECT_EQ(scalar(c, "SELECT Valor FROM TA_CONFIGURACION").toString(), "30");
    EXPECT_THROW(c.setDefaultDatabase(QStringLiteral("NO_EXISTE")), Exception);
    EXPECT_EQ(c.errors().item(0).nativeError, native::NoSuchDatabase);
}

TEST(SqliteEngine, StoredProceduresAreEmulated)
{
    TestDatabase db;
    db.exec("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES "
            "('DESHABILITABUSQUEDACODIGO', 'SI')");
    Command cmd;
    cmd.setActiveConnection(db.connection());
    cmd.setCommandType(adCmdStoredProc);
    cmd.setCommandText(QStringLiteral("sp1_getCfg"));
    // A fixed-length parameter arrives padded: the comparison ignores trailing blanks.
    cmd.appendParameter(QStringLiteral("@Campo"), adChar, 50,
                        QStringLiteral("DeshabilitaBusquedaCodigo").leftJustified(50));
    Recordset rs = cmd.execute();
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field("Valor").toString(), "SI");
    cmd.setParameterValue(QStringLiteral("@campo"), QStringLiteral("NoHay"));
    EXPECT_TRUE(cmd.execute().eof());

    cmd.setCommandText(QStringLiteral("sp_no_existe"));
    EXPECT_THROW(cmd.execute(), Exception);
    EXPECT_EQ(db.connection().errors().item(0).nativeError, native::NoSuchProcedure);

    // The program's own call, as the rewrite hands it over.
    EXPECT_EQ(db.connection().execute("EXEC sp1_getCfg 'DeshabilitaBusquedaCodigo'")
                  .field("Valor").toString(), "SI");
    EXPECT_EQ(db.connection().execute("EXEC sp1_getCfg @Campo = N'DeshabilitaBusquedaCodigo'")
                  .field("Valor").toString(), "SI");

    // Text commands take '?' parameters.
    Command text;
    text.setActiveConnection(db.connection());
    text.setCommandText(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = ?"));
    text.appendParameter(QStringLiteral("clave"), adVarChar, 50,
                         QStringLiteral("deshabilitabusquedacodigo"));
    EXPECT_EQ(text.execute().field(0).toString(), "SI");
}

TEST(SqliteEngine, DatesTravelAsIsoText)
{
    TestDatabase db;
    Connection &c = db.connection();
    Recordset rs;
    rs.open("SELECT * FROM AUX_ERR", c, adOpenDynamic, adLockOptimistic);
    rs.addNew();
    rs.setValue("fecha", QStringLiteral("31/12/24 10:30"));
    rs.setValue("Error", 5);
    rs.update();
    rs.addNew();
    rs.setValue("fecha", QDate(2024, 1, 2));
    rs.update();
    rs.close();
    Recordset back = c.execute("SELECT fecha, Error FROM AUX_ERR ORDER BY id");
    EXPECT_EQ(back.field("fecha").type(), adDBTimeStamp);
    EXPECT_EQ(back.field("fecha").value().toDateTime(),
              QDateTime(QDate(2024, 12, 31), QTime(10, 30)));
    EXPECT_EQ(scalar(c, "SELECT fecha FROM AUX_ERR WHERE id = 2").toDateTime(),
              QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    EXPECT_EQ(scalar(c, "SELECT typeof(fecha) || ':' || fecha FROM AUX_ERR WHERE id = 1")
                  .toString(), "text:2024-12-31 10:30:00");
    // A computed date (MAX of a date column) reads as a date, as SQL Server gives it.
    EXPECT_EQ(c.execute("SELECT MAX(fecha) AS M FROM AUX_ERR").field(0).type(), adDBTimeStamp);
}

TEST(SqliteEngine, FieldTypesFollowTheDeclaredColumns)
{
    TestDatabase db;
    db.exec("CREATE TABLE T_TIPOS (a INT, b FLOAT, c MONEY, d DATETIME, e BIT, f NUMERIC(18,4), "
            "g CHAR(4), h VARCHAR(30), i NVARCHAR(12), j TEXT, k NTEXT, l IMAGE, "
            "m VARBINARY(2147483647), n SMALLINT)");
    Recordset rs = db.connection().execute("SELECT * FROM T_TIPOS");
    const struct { int type; qint32 size; } expected[] = {
        {adInteger, 4}, {adDouble, 8}, {adCurrency, 8}, {adDBTimeStamp, 16}, {adBoolean, 2},
        {adNumeric, 19}, {adChar, 4}, {adVarChar, 30}, {adVarWChar, 12},
        {adLongVarChar, 2147483647}, {adLongVarWChar, 1073741823},
        {adLongVarBinary, 2147483647}, {adLongVarBinary, 2147483647}, {adSmallInt, 2}};
    ASSERT_EQ(rs.fieldCount(), 14);
    for (int i = 0; i < rs.fieldCount(); ++i) {
        EXPECT_EQ(rs.field(i).type(), expected[i].type) << i;
        EXPECT_EQ(rs.field(i).definedSize(), expected[i].size) << i;
    }
    EXPECT_EQ(rs.field("f").precision(), 18);
    EXPECT_EQ(rs.field("f").numericScale(), 4);
}

TEST(SqliteEngine, DecimalsReadAsAmountsOrWholeNumbers)
{
    TestDatabase db;
    db.exec("CREATE TABLE T_DEC (Id INT PRIMARY KEY, Dos NUMERIC(18,2), Cero DECIMAL(18,0), "
            "Seis NUMERIC(18,6), Chico SMALLMONEY);"
            "INSERT INTO T_DEC VALUES (1, 10.25, 12345678901234, 0.123456, 7)");
    Recordset rs;
    rs.open("SELECT * FROM T_DEC", db.connection(), adOpenDynamic, adLockOptimistic);
    EXPECT_EQ(rs.field("Dos").type(), adNumeric);
    EXPECT_EQ(rs.value("Dos"), text::Currency::fromString("10.25").toVariant());
    EXPECT_EQ(rs.value("Cero"), QVariant(qlonglong(12345678901234)));
    EXPECT_EQ(rs.value("Seis"), QVariant(0.123456));
    EXPECT_EQ(rs.value("Chico"), text::Currency::fromInteger(7).toVariant());
    // Assignments take the column's form: rounded to its scale, a half away from zero, as
    // decimal and numeric (Transact-SQL) converts.
    rs.setValue("Dos", QStringLiteral("3,14559"));
    rs.setValue("Cero", 2.5);
    rs.update();
    EXPECT_EQ(rs.value("Dos"), text::Currency::fromString("3.15").toVariant());
    rs.close();
    Recordset back = db.connection().execute("SELECT Dos, Cero FROM T_DEC");
    EXPECT_EQ(back.value("Dos"), text::Currency::fromString("3.15").toVariant());
    EXPECT_EQ(back.value("Cero"), QVariant(qlonglong(3)));
}

TEST(SqliteEngine, SchemaListsTablesAndColumns)
{
    TestDatabase db;
    Connection &c = db.connection();
    QStringList tables;
    for (Recordset rs = c.openSchema(adSchemaTables); !rs.eof(); rs.moveNext())
        tables << rs.field("TABLE_NAME").toString() + u'/' + rs.field("TABLE_TYPE").toString();
    for (const char *expected : {"TA_CONFIGURACION/TABLE", "TA_USUARIOS/TABLE",
                                 "TA_CONFIG_FORM/TABLE", "AUX_ERR/TABLE", "Control_Acceso/TABLE",
                                 "TA_TAREAS/TABLE", "TA_MENU/TABLE", "V_MV_CPTEACCIONES/TABLE",
                                 "v_ta_unidadNegocio/TABLE", "V_TA_Cajas/TABLE",
                                 "SS_MA_CUENTAS/VIEW", "SS_V_TA_CAJAS/VIEW", "MA_VINCULARI/TABLE",
                                 "MA_VINCULARI_CUENTAS/TABLE", "MA_CUENTAS/TABLE"})
        EXPECT_TRUE(tables.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(tables.join(u' ').contains(u"kq_procedures"));

    Recordset cols = c.openSchema(adSchemaColumns, {QVariant(), QVariant(), "ma_vinculari"});
    QStringList names;
    for (; !cols.eof(); cols.moveNext())
        names << cols.field("COLUMN_NAME").toString();
    EXPECT_EQ(names.first(), "IdContacto");
    EXPECT_TRUE(names.contains("mailOT"));
    Recordset one = c.openSchema(adSchemaColumns, {QVariant(), QVariant(), "MA_CUENTAS",
                                                   "codigo"});
    EXPECT_EQ(one.recordCount(), 1);
    EXPECT_EQ(one.field("CHARACTER_MAXIMUM_LENGTH").value().toInt(), 15);
}

TEST(SqliteEngine, ClosedAndUnknownConnectionsFailCleanly)
{
    Connection c;
    EXPECT_THROW(c.execute("SELECT 1"), Exception);
    try {
        c.open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;Jet OLEDB:Database "
               "Password=Clave99;");
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.number(), errc::ProviderNotFound);
        EXPECT_FALSE(e.description().contains(u"Clave99"));
    }
    try {
        c.open("Provider=SQLOLEDB;Server=sqlite;Database=/no/existe.db;UId=u;Pwd=Clave99;");
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(e.error().nativeError, native::CannotOpenDatabase);
        EXPECT_FALSE(e.description().contains(u"Clave99"));
    }
    EXPECT_EQ(c.state(), adStateClosed);
}
