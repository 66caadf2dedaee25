#include "database/db_dll.h"

#include <gtest/gtest.h>

namespace {

QString oracle(const QString &sql)
{
    DB_Dll db;
    db.setConnString(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;"));
    return db.ORACLE_Dicc(sql);
}

} // namespace

TEST(ORACLE_Dicc, WithoutOracleEveryTextStays)
{
    DB_Dll db;
    db.setConnString(QStringLiteral("PROVIDER=SQLOLEDB;Server=S;"));
    for (const QString &sql : {QStringLiteral("LEN"), QStringLiteral("SELECT TOP 1 * FROM T"),
                               QStringLiteral("SELECT ISNULL(A,0) FROM [T] with(nolock)")})
        EXPECT_EQ(db.ORACLE_Dicc(sql), sql);
}

TEST(ORACLE_Dicc, Translations)
{
    struct Case { QString sql; QString oracle; };
    const QList<Case> cases = {
        {QStringLiteral("len"), QStringLiteral("LENGTH")},
        {QStringLiteral("TOP"), QStringLiteral("TOP")},
        {QStringLiteral("SELECT TOP 10 * FROM T"),
         QStringLiteral("SELECT  * FROM T  WHERE ROWNUM <= 10  ")},
        {QStringLiteral("SELECT TOP 5 A FROM T WHERE X=1 ORDER BY A"),
         QStringLiteral("SELECT  A FROM T WHERE X=1    AND ROWNUM <= 5  ORDER BY A")},
        {QStringLiteral("SELECT Codigo FROM T WHERE Nombre = '' AND Alta >= '01/02/2024'"),
         QStringLiteral("SELECT Codigo FROM T WHERE Nombre  IS NULL  AND Alta >= "
                        "TO_DATE('01/02/2024','DD/MM/YYYY')")},
        {QStringLiteral("SELECT A FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')"),
         QStringLiteral("SELECT A FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')")},
        {QStringLiteral("SELECT A FROM T WHERE F = '01/02/2024' OR G = '01/02/2024'"),
         QStringLiteral("SELECT A FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY') OR G = "
                        "TO_DATE('01/02/2024','DD/MM/YYYY')")},
        {QStringLiteral("SELECT CONVERT(NVARCHAR, Fecha, 103) FROM T"),
         QStringLiteral("SELECT TO_CHAR( Fecha, 'DD/MM/YYYY') FROM T")},
        {QStringLiteral("SELECT A FROM T WHERE B = 103"),
         QStringLiteral("SELECT A FROM T WHERE B = 103")},
        {QStringLiteral("SELECT [Razon Social] FROM T"),
         QStringLiteral("SELECT \"Razon Social\" FROM T")},
        {QStringLiteral("SELECT A FROM T WHERE LEN (B) > 0 AND Charindex('x', B) > 0"),
         QStringLiteral("SELECT A FROM T WHERE LENGTH(B) > 0 AND InStr('x', B) > 0")},
        {QStringLiteral("SELECT SUBSTRING(A,1,2), ISNULL(B,0), CONVERT(INT, C) FROM T"),
         QStringLiteral("SELECT SUBSTR(A,1,2), NVL(B,0), TO_NUMBER( C) FROM T")},
        {QStringLiteral("SELECT A FROM T with(nolock) WHERE B=''"),
         QStringLiteral("SELECT A FROM T  WHERE B IS NULL ")},
        {QStringLiteral("SELECT A FROM T WITH ( NOLOCK ) , U With(NoLock)"),
         QStringLiteral("SELECT A FROM T  , U ")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(oracle(c.sql), c.oracle) << c.sql.toStdString();
}
