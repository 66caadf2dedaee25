// A text computed by an expression compares as its column does, wherever rows are grouped,
// sorted, de-duplicated or compared; each expected answer is the one SQL Server's reference
// pages give under the database's usual collation (case ignored, accents kept, trailing blanks
// ignored).
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "tests/platform/ado/sqlanswers.h"
#include "tests/support/db/testdatabase.h"

#include <gtest/gtest.h>

using namespace ado;
using namespace sqlanswers;

namespace {

// The same name written four ways (one with an accent, one with trailing blanks), another
// name and a NULL.
void names(Connection &c)
{
    c.execute("CREATE TABLE Nombres (Id INT, V VARCHAR(10), N NVARCHAR(10))");
    c.execute("INSERT INTO Nombres VALUES (1, 'Ana', N'Ana'), (2, 'ANA  ', N'ANA  '), "
              "(3, 'ana', N'ana'), (4, 'Ána', N'Ána'), (5, 'Bob', N'Bob'), (6, NULL, NULL)");
}

} // namespace

// Collation and Unicode support (CI_AS: case-insensitive, accent-sensitive) and "How SQL
// Server compares strings with trailing spaces": 'Ana', 'ANA  ' and 'ana' are one value,
// 'Ána' another, in GROUP BY, DISTINCT, COUNT(DISTINCT), UNION, INTERSECT, PARTITION BY,
// ORDER BY, HAVING, MIN/MAX and a comparison of two expressions alike.
TEST(SqliteTextExpressions, CompareAsTheirColumnsDo)
{
    TestDatabase db;
    Connection &c = db.connection();
    names(c);
    withPlansOnAndOff([&c] {
        expectRows(c, {
            {"SELECT COUNT(*) FROM (SELECT LEFT(V, 3) AS g FROM Nombres GROUP BY LEFT(V, 3)) x", "4"},
            {"SELECT COUNT(*) FROM (SELECT V + '' AS g FROM Nombres GROUP BY V + '') x", "4"},
            {"SELECT COUNT(*) FROM (SELECT SUBSTRING(V, 1, 10) AS g FROM Nombres "
             "GROUP BY SUBSTRING(V, 1, 10)) x", "4"},
            {"SELECT COUNT(*) FROM (SELECT CASE WHEN Id > 0 THEN V END AS g FROM Nombres "
             "GROUP BY CASE WHEN Id > 0 THEN V END) x", "4"},
            {"SELECT COUNT(*) FROM (SELECT UPPER(N) AS g FROM Nombres GROUP BY UPPER(N)) x", "4"},
            {"SELECT COUNT(*) FROM (SELECT DISTINCT UPPER(V) AS u FROM Nombres) x", "4"},
            {"SELECT COUNT(DISTINCT UPPER(V)) FROM Nombres", "3"},
            {"SELECT COUNT(DISTINCT LTRIM(N)) FROM Nombres", "3"},
            {"SELECT COUNT(*) FROM (SELECT UPPER(V) AS u FROM Nombres WHERE Id <= 3 "
             "UNION SELECT 'ana') x", "1"},
            {"SELECT COUNT(*) FROM (SELECT V + '' AS u FROM Nombres INTERSECT SELECT 'ANA') x",
             "1"},
            {"SELECT ROW_NUMBER() OVER (PARTITION BY LEFT(V, 3) ORDER BY Id) FROM Nombres "
             "WHERE Id <= 3 ORDER BY Id", "1;2;3"},
            {"SELECT Id FROM Nombres WHERE Id <= 3 ORDER BY UPPER(V), Id", "1;2;3"},
            {"SELECT Id, UPPER(V) AS u FROM Nombres WHERE Id <= 3 ORDER BY u, Id",
             "1|ANA;2|ANA  ;3|ANA"},
            {"SELECT Id, UPPER(V) FROM Nombres WHERE Id <= 3 ORDER BY 2, 1", "1|ANA;2|ANA  ;3|ANA"},
            {"SELECT COUNT(*) FROM Nombres GROUP BY LEFT(V, 3) HAVING LEFT(V, 3) = 'ana'", "3"},
            {"SELECT COUNT(*) FROM Nombres WHERE UPPER(V) = (SELECT MIN(UPPER(V)) FROM Nombres)",
             "3"},
            {"SELECT MIN(V + '') FROM Nombres WHERE Id IN (3, 5)", "ana"},
            {"SELECT MAX(LEFT(V, 3)) FROM Nombres WHERE Id IN (3, 5)", "Bob"},
            {"SELECT COUNT(*) FROM Nombres a JOIN Nombres b ON LEFT(a.V, 3) = b.V + '' "
             "WHERE a.Id = 1", "3"},
            {"SELECT COUNT(*) FROM Nombres WHERE UPPER(V) IN (LTRIM(N), 'x')", "5"},
            {"SELECT COUNT(*) FROM Nombres WHERE RTRIM(V) IN (SELECT UPPER(V) FROM Nombres "
             "WHERE Id = 1)", "3"},
        });
    });
}
