#include "platform/ado/sqlite/rewrite/sqliterewrite.h"

#include "textlists.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

QString rewrittenAlone(const QString &sqlServer)
{
    const QStringList statements = ado::rewriteForSqlite(sqlServer);
    return statements.size() == 1 ? statements.first() : statements.join(QStringLiteral(" ;; "));
}

struct LiteralCase
{
    const char *literal;
    const char *expected;  // nullptr: a text, compared with the engine's collation
};

TEST(DateLiterals, BecomeTheStoredTextWhenTheyAreDates)
{
    const LiteralCase cases[] = {
        {"'31/12/2024'", "'2024-12-31 00:00:00'"},
        {"'5/3/2024'", "'2024-03-05 00:00:00'"},
        {"'17/12/24 10:30'", "'2024-12-17 10:30:00'"},
        {"'01/12/2024 23:59:59'", "'2024-12-01 23:59:59'"},
        {"'01/12/2024 23:59:59.997'", "'2024-12-01 23:59:59.997'"},
        {"'1/1/49'", "'2049-01-01 00:00:00'"},
        {"'1/1/50'", "'1950-01-01 00:00:00'"},
        {"'29/02/2024'", "'2024-02-29 00:00:00'"},
        {"'12/05/2024 09:15 PM'", "'2024-05-12 21:15:00'"},
        {"'12/05/2024 12:05 a. m.'", "'2024-05-12 00:05:00'"},
        {"N'31/12/2024'", "'2024-12-31 00:00:00'"},
        {"'2024-12-31'", "'2024-12-31 00:00:00'"},
        {"'2024-12-31T10:30:00'", "'2024-12-31 10:30:00'"},
        {"'2024-12-31T10:30'", "'2024-12-31 10:30:00'"},
        {"'2024-12-31 10:30'", "'2024-12-31 10:30:00'"},
        {"'2024-12-31 10:30:15'", "'2024-12-31 10:30:15'"},
        {"'2024-12-31T23:59:59.997'", "'2024-12-31 23:59:59.997'"},
        {"N'2024-02-29'", "'2024-02-29 00:00:00'"},
        {"'29/02/2023'", nullptr},
        {"'31/12/2024 24:00'", nullptr},
        {"'31/12/202'", nullptr},
        {"'12/2024'", nullptr},
        {"'%01/02/2024%'", nullptr},
        {"'01/02/2024 hs'", nullptr},
        {"'1/2'", nullptr},
        {"'2023-02-29'", nullptr},
        {"'2024-12-31 25:00'", nullptr},
        {"'2024-12-31 10:30 PM'", nullptr},
        {"'2024-1-31'", nullptr},
        {"'2024-12-31X'", nullptr},
        {"'2024-12-31-01'", nullptr},
    };
    for (const LiteralCase &c : cases) {
        const QString literal = QString::fromUtf8(c.literal);
        const QString expected = c.expected ? QString::fromUtf8(c.expected)
                                            : literal + QStringLiteral(" COLLATE CI_AS");
        EXPECT_EQ(rewrittenAlone("SELECT * FROM T WHERE F = " + literal).toStdString(),
                  QString("SELECT * FROM T WHERE F = " + expected).toStdString());
    }
}

struct TextCase
{
    const char *sqlServer;
    const char *sqlite;
};

void expectRewrites(const TextCase *begin, const TextCase *end)
{
    for (const TextCase *c = begin; c != end; ++c) {
        EXPECT_EQ(rewrittenAlone(QString::fromUtf8(c->sqlServer)).toStdString(),
                  std::string(c->sqlite));
    }
}

TEST(TextComparisons, NameTheEngineCollationWhereALiteralIsCompared)
{
    const TextCase cases[] = {
        {"SELECT 1 WHERE a <> 'x' AND b != 'x' AND c < 'x' AND d > 'x' AND e <= 'x' "
         "AND f >= 'x'",
         "SELECT 1 WHERE a <> 'x' COLLATE CI_AS AND b != 'x' COLLATE CI_AS AND c < 'x' "
         "COLLATE CI_AS AND d > 'x' COLLATE CI_AS AND e <= 'x' COLLATE CI_AS AND f >= 'x' "
         "COLLATE CI_AS"},
        {"SELECT 1 WHERE 'ab1' = 'AB1 '",
         "SELECT 1 WHERE 'ab1' COLLATE CI_AS = 'AB1 ' COLLATE CI_AS"},
        {"SELECT * FROM T WHERE N'Peña'=T.Nombre",
         "SELECT * FROM T WHERE 'Peña' COLLATE CI_AS=T.Nombre"},
        {"SELECT * FROM T WHERE a BETWEEN 'a' AND 'b' AND c NOT BETWEEN 'c' AND 'd'",
         "SELECT * FROM T WHERE a BETWEEN 'a' COLLATE CI_AS AND 'b' COLLATE CI_AS AND c NOT "
         "BETWEEN 'c' COLLATE CI_AS AND 'd' COLLATE CI_AS"},
        {"SELECT * FROM T WHERE 'k' BETWEEN a AND b AND x BETWEEN LEFT(y, 1) AND 'z'",
         "SELECT * FROM T WHERE 'k' COLLATE CI_AS BETWEEN a AND b AND x BETWEEN kq_left(y, 1) "
         "AND 'z' COLLATE CI_AS"},
        {"SELECT * FROM T WHERE a = 1 AND 'x' IS NULL AND b LIKE 'x%' AND c NOT LIKE 'y'",
         "SELECT * FROM T WHERE a = 1 AND 'x' IS NULL AND b LIKE 'x%' AND c NOT LIKE 'y'"},
        {"SELECT CASE Tipo WHEN 'a' THEN 'A' ELSE 'B' END, CASE WHEN x = 'b' THEN 'c' END FROM T",
         "SELECT CASE Tipo WHEN 'a' COLLATE CI_AS THEN 'A' ELSE 'B' END, CASE WHEN x = 'b' "
         "COLLATE CI_AS THEN 'c' END FROM T"},
        {"SELECT * FROM T WHERE a = 'x' COLLATE Modern_Spanish_CI_AS AND b = 'y' COLLATE "
         "Latin1_General_BIN AND c = d COLLATE DATABASE_DEFAULT AND e = 'z' COLLATE NOCASE",
         "SELECT * FROM T WHERE a = 'x' COLLATE CI_AS AND b = 'y' COLLATE RTRIM AND c = d "
         "COLLATE CI_AS AND e = 'z' COLLATE NOCASE"},
        {"SELECT * FROM T WHERE Alta >= '01/12/2024' AND Alta < '2025-01-01' AND x = ''",
         "SELECT * FROM T WHERE Alta >= '2024-12-01 00:00:00' AND Alta < '2025-01-01 00:00:00' "
         "AND x = '' COLLATE CI_AS"},
    };
    expectRewrites(std::begin(cases), std::end(cases));
}

TEST(TextComparisons, InListsCollateTheTestedValue)
{
    const TextCase cases[] = {
        {"SELECT * FROM T WHERE LTRIM(a) IN ('x', 'y') AND T.b NOT IN (N'z', 1)",
         "SELECT * FROM T WHERE LTRIM(a) COLLATE CI_AS IN ('x', 'y') AND T.b COLLATE CI_AS NOT "
         "IN ('z', 1)"},
        {"SELECT * FROM T WHERE 'x' IN (a, b) AND c IN (1, 2) AND d IN ('01/12/2024')",
         "SELECT * FROM T WHERE 'x' COLLATE CI_AS IN (a, b) AND c IN (1, 2) AND d IN "
         "('2024-12-01 00:00:00')"},
        {"SELECT * FROM T WHERE a IN (SELECT b FROM U WHERE c = 'x') AND d IN (LEFT(e, 1), f)",
         "SELECT * FROM T WHERE a IN (SELECT b FROM U WHERE c = 'x' COLLATE CI_AS) AND d IN "
         "(kq_left(e, 1), f)"},
        {"SELECT * FROM T WHERE a COLLATE Modern_Spanish_CI_AS IN ('x')",
         "SELECT * FROM T WHERE a COLLATE CI_AS IN ('x')"},
    };
    expectRewrites(std::begin(cases), std::end(cases));
}

TEST(TextComparisons, AssignmentsAndInsertedValuesStayAsWritten)
{
    const TextCase cases[] = {
        {"UPDATE T SET a = 'x', T.b = 'y', [c] = CASE WHEN d = 'z' THEN 'w' END WHERE e = 'v'",
         "UPDATE T SET a = 'x', T.b = 'y', [c] = CASE WHEN d = 'z' COLLATE CI_AS THEN 'w' END "
         "WHERE e = 'v' COLLATE CI_AS"},
        {"UPDATE T SET a = (SELECT b FROM U WHERE c = 'x')",
         "UPDATE T SET a = (SELECT b FROM U WHERE c = 'x' COLLATE CI_AS)"},
        {"INSERT INTO T (a, b) VALUES ('x', N'y')", "INSERT INTO T (a, b) VALUES ('x', 'y')"},
        {"INSERT INTO T (a) SELECT 'x' WHERE NOT EXISTS (SELECT 1 FROM T WHERE a = 'x')",
         "INSERT INTO T (a) SELECT 'x' WHERE NOT EXISTS (SELECT 1 FROM T WHERE a = 'x' COLLATE "
         "CI_AS)"},
    };
    expectRewrites(std::begin(cases), std::end(cases));
}

TEST(TableDefinitions, TextColumnsTakeTheEngineCollation)
{
    const TextCase cases[] = {
        {"CREATE TABLE T (a char(4), b VARCHAR(10) NOT NULL, c nchar(2), d [nvarchar](50), "
         "e text, f NTEXT, g int, h nvarchar(max) NULL, i datetime)",
         "CREATE TABLE T (a char(4) COLLATE CI_AS, b VARCHAR(10) COLLATE CI_AS NOT NULL, c "
         "nchar(2) COLLATE CI_AS, d [nvarchar](50) COLLATE CI_AS, e text COLLATE CI_AS, f NTEXT "
         "COLLATE CI_AS, g int, h nvarchar COLLATE CI_AS NULL, i datetime, CONSTRAINT kq_len "
         "CHECK (kq_fits('4 10 2 50', \"a\", \"b\", \"c\", \"d\"))) ;; "
         "CREATE TRIGGER \"kq_pad_T\" AFTER INSERT ON \"T\" BEGIN UPDATE \"T\" SET \"a\" = "
         "kq_pad(\"a\", 4), \"c\" = kq_pad(\"c\", 2) WHERE rowid = NEW.rowid; END ;; "
         "CREATE TRIGGER \"kq_padu_T\" AFTER UPDATE ON \"T\" BEGIN UPDATE \"T\" SET \"a\" = "
         "kq_pad(\"a\", 4), \"c\" = kq_pad(\"c\", 2) WHERE rowid = NEW.rowid; END"},
        {"CREATE TABLE T (a varchar(10) COLLATE Modern_Spanish_CI_AS NOT NULL, b char(2) "
         "COLLATE Latin1_General_CS_AS, c varchar(5) NOT NULL COLLATE NOCASE, "
         "CONSTRAINT CK_T CHECK (a <> 'x'))",
         "CREATE TABLE T (a varchar(10) COLLATE CI_AS NOT NULL, b char(2) COLLATE RTRIM, c "
         "varchar(5) NOT NULL COLLATE NOCASE, CONSTRAINT CK_T CHECK (a <> 'x' COLLATE CI_AS), "
         "CONSTRAINT kq_len CHECK (kq_fits('10 2 5', \"a\", \"b\", \"c\"))) ;; "
         "CREATE TRIGGER \"kq_pad_T\" AFTER INSERT ON \"T\" BEGIN UPDATE \"T\" SET \"b\" = "
         "kq_pad(\"b\", 2) WHERE rowid = NEW.rowid; END ;; "
         "CREATE TRIGGER \"kq_padu_T\" AFTER UPDATE ON \"T\" BEGIN UPDATE \"T\" SET \"b\" = "
         "kq_pad(\"b\", 2) WHERE rowid = NEW.rowid; END"},
        {"ALTER TABLE dbo.MA_VINCULARI ADD Cargo varchar(50) Not Null  CONSTRAINT "
         "DF_MA_VINCULARI_Cargo DEFAULT ('')",
         "ALTER TABLE MA_VINCULARI ADD Cargo varchar(50) COLLATE CI_AS Not Null  CONSTRAINT "
         "DF_MA_VINCULARI_Cargo DEFAULT ('')"},
        {"ALTER TABLE dbo.T ADD C nvarchar Null ",
         "ALTER TABLE T ADD C nvarchar COLLATE CI_AS Null"},
        {"ALTER TABLE T ADD COLUMN C char(1)", "ALTER TABLE T ADD COLUMN C char(1) COLLATE CI_AS"},
        {"ALTER TABLE T ADD C varchar(5) COLLATE SQL_Latin1_General_CP1_CI_AS NULL",
         "ALTER TABLE T ADD C varchar(5) COLLATE CI_AS NULL"},
        {"ALTER TABLE T ADD CONSTRAINT UQ_T UNIQUE (C)",
         "ALTER TABLE T ADD CONSTRAINT UQ_T UNIQUE (C)"},
        {"ALTER TABLE T ALTER COLUMN C varchar(10)", "ALTER TABLE T ALTER COLUMN C varchar(10)"},
    };
    expectRewrites(std::begin(cases), std::end(cases));
}

struct BatchCase
{
    const char *sqlServer;
    std::vector<std::string> sqlite;
};

TEST(Batches, SplitWhereSqlServerStartsAStatement)
{
    const BatchCase cases[] = {
        {"", {}},
        {" ; ;\r\n", {}},
        {"INSERT INTO T (A) SELECT A FROM U", {"INSERT INTO T (A) SELECT A FROM U"}},
        {"INSERT INTO T VALUES (1) SELECT * FROM T",
         {"INSERT INTO T VALUES (1)", "SELECT * FROM T"}},
        {"SELECT A FROM T UNION SELECT B FROM U", {"SELECT A FROM T UNION SELECT B FROM U"}},
        {"UPDATE T SET A = 1 DELETE T", {"UPDATE T SET A = 1", "DELETE FROM T"}},
        {"SELECT CASE WHEN A = 1 THEN 'x' END FROM T SELECT 2",
         {"SELECT CASE WHEN A = 1 THEN 'x' END FROM T", "SELECT 2"}},
        {"ALTER TABLE T ALTER COLUMN A int", {"ALTER TABLE T ALTER COLUMN A int"}},
        {"ALTER TABLE T DROP COLUMN A", {"ALTER TABLE T DROP COLUMN A"}},
        {"CREATE TABLE T (A int REFERENCES U (A) ON DELETE CASCADE) INSERT INTO T VALUES (1)",
         {"CREATE TABLE T (A int REFERENCES U (A) ON DELETE CASCADE)",
          "INSERT INTO T VALUES (1)"}},
        {"SET NOCOUNT ON UPDATE T SET A = 1", {"UPDATE T SET A = 1"}},
        {"SET DATEFORMAT dmy\nSELECT 1", {"SELECT 1"}},
        {"BEGIN\nINSERT INTO T VALUES (1)\nEND", {"INSERT INTO T VALUES (1)"}},
        {"BEGIN TRAN T1 INSERT INTO T VALUES (1) COMMIT WORK",
         {"BEGIN", "INSERT INTO T VALUES (1)", "COMMIT"}},
        {"SELECT 'GO' AS x\r\n  GO  \r\nSELECT 2", {"SELECT 'GO' AS x", "SELECT 2"}},
        {"SELECT 1 AS GO", {"SELECT 1 AS GO"}},
        {"CREATE VIEW V AS SELECT A FROM T UNION SELECT B FROM U\r\nGO\r\nSELECT 1",
         {"CREATE VIEW V AS SELECT A FROM T UNION SELECT B FROM U", "SELECT 1"}},
    };
    for (const BatchCase &c : cases) {
        SCOPED_TRACE(c.sqlServer);
        EXPECT_EQ(utf8(ado::rewriteForSqlite(QString::fromUtf8(c.sqlServer))), c.sqlite);
    }
}

TEST(Batches, ALongScriptRewritesInLinearTime)
{
    QString script;
    for (int i = 0; i < 4000; ++i) {
        script += QStringLiteral("\r\nINSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,Tipo) "
                                 "VALUES ('PC1|ana','FC  ','0001%1A','M')")
                      .arg(i, 8, 10, QChar(u'0'));
    }
    QElapsedTimer timer;
    timer.start();
    const QStringList statements = ado::rewriteForSqlite(script);
    EXPECT_EQ(statements.size(), 4000);
    EXPECT_LT(timer.elapsed(), 2000) << "a quadratic step would take minutes here";
}

TEST(Batches, NestingBeyondTheLimitRefusesTheWholeBatch)
{
    const int n = 400000;
    const QString deep[] = {
        "SELECT " + QString(n, u'(') + '1' + QString(n, u')'),
        "SELECT 1 WHERE 1 IN " + QString(n, u'(') + '1' + QString(n, u')'),
        "SELECT " + QStringLiteral("- ").repeated(n) + '1',
        "SELECT 1 SELECT " + QStringLiteral("(SELECT ").repeated(n) + '1' + QString(n, u')'),
        QStringLiteral("IF 1 = 1 ").repeated(n) + "SELECT 1",
        QStringLiteral("BEGIN ").repeated(n) + "SELECT 1",
    };
    for (const QString &sql : deep) {
        SCOPED_TRACE(sql.left(40).toStdString());
        const std::vector<ado::SqliteStatement> batch = ado::rewriteBatch(sql, nullptr);
        ASSERT_EQ(batch.size(), 1u);
        EXPECT_EQ(batch.front().refusal, 191);
    }
    EXPECT_EQ(ado::rewriteBatch("SELECT " + QString(90, u'(') + '1' + QString(90, u')'),
                                nullptr).front().refusal, 0);
}

TEST(Batches, CutShortTextsRewriteWithoutAFault)
{
    // each ends where a rewrite looks one token further
    for (const char *sql : {"CREATE TABLE", "CREATE TABLE;", "INSERT", "DELETE", "SELECT TOP",
                            "SELECT CAST(", "SELECT CONVERT(", "UPDATE a SET", "IF", "EXEC",
                            "SELECT x = ", "SELECT 'a' + ", "SELECT CASE WHEN", "DROP TABLE"}) {
        SCOPED_TRACE(sql);
        (void)ado::rewriteBatch(QString::fromUtf8(sql), nullptr);
    }
}

TEST(ProcedureCalls, ComeInTheFormTheEngineRecognises)
{
    const BatchCase cases[] = {
        {"EXEC sp1_getCfg 'X'", {"EXEC sp1_getCfg 'X'"}},
        {"exec [dbo].[sp1_getCfg] @Campo  =  'X'", {"EXEC sp1_getCfg @Campo='X'"}},
        {"EXEC sp_Otro 1, N'dos', @Tres = 'O''Brien'",
         {"EXEC sp_Otro 1, 'dos', @Tres='O''Brien'"}},
        {"EXEC sp_SinArgumentos", {"EXEC sp_SinArgumentos"}},
    };
    for (const BatchCase &c : cases) {
        SCOPED_TRACE(c.sqlServer);
        EXPECT_EQ(utf8(ado::rewriteForSqlite(QString::fromUtf8(c.sqlServer))), c.sqlite);
    }
}

} // namespace
