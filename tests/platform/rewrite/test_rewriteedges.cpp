#include "platform/ado/rewrite/sqliterewrite.h"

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
    const char *expected;  // nullptr: stays as written
};

TEST(DayFirstLiterals, BecomeIsoTextWhenTheyAreDates)
{
    const LiteralCase cases[] = {
        {"'31/12/2024'", "'2024-12-31 00:00:00'"},
        {"'5/3/2024'", "'2024-03-05 00:00:00'"},
        {"'17/12/24 10:30'", "'2024-12-17 10:30:00'"},
        {"'01/12/2024 23:59:59'", "'2024-12-01 23:59:59'"},
        {"'01/12/2024 23:59:59.997'", "'2024-12-01 23:59:59'"},
        {"'1/1/49'", "'2049-01-01 00:00:00'"},
        {"'1/1/50'", "'1950-01-01 00:00:00'"},
        {"'29/02/2024'", "'2024-02-29 00:00:00'"},
        {"'12/05/2024 09:15 PM'", "'2024-05-12 21:15:00'"},
        {"'12/05/2024 12:05 a. m.'", "'2024-05-12 00:05:00'"},
        {"N'31/12/2024'", "'2024-12-31 00:00:00'"},
        {"'29/02/2023'", nullptr},
        {"'31/12/2024 24:00'", nullptr},
        {"'31/12/202'", nullptr},
        {"'12/2024'", nullptr},
        {"'%01/02/2024%'", nullptr},
        {"'01/02/2024 hs'", nullptr},
        {"'2024-12-31'", nullptr},
        {"'1/2'", nullptr},
    };
    for (const LiteralCase &c : cases) {
        const QString literal = QString::fromUtf8(c.literal);
        const QString expected = c.expected ? QString::fromUtf8(c.expected) : literal;
        EXPECT_EQ(rewrittenAlone("SELECT * FROM T WHERE F = " + literal).toStdString(),
                  QString("SELECT * FROM T WHERE F = " + expected).toStdString());
    }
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

TEST(ProcedureCalls, ComeInTheFormTheEngineRecognises)
{
    const BatchCase cases[] = {
        {"EXEC sp1_getCfg 'X'", {"EXEC sp1_getCfg @Campo='X'"}},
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
