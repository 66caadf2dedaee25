/*
 * Checks how queryTableOf reads a SELECT and names its table, its plain columns and whether it
 * takes them all. An empty table name is the answer for joins, grouping, unions and whatever else
 * is not a simple query on one table.
 */
#include "platform/ado/odbc/odbcquerytable.h"

#include <gtest/gtest.h>

using ado::odbc::queryTableOf;

TEST(OdbcQueryTable, FindsTheTableOfPlainOneTableQueriesOnly)
{
    // In the second case "Saldo * 2" is computed and "Nombre AS Otro" is renamed, so neither is
    // listed, while "c.Saldo AS Saldo" keeps its name and stays. The FROM inside the literal must
    // not count.
    const struct { const char *sql; const char *table; bool all; const char *columns; } cases[] = {
        {"SELECT * FROM MA_CUENTAS", "MA_CUENTAS", true, ""},
        {"select top 5 idCuenta, [Nombre], c.Saldo AS Saldo, Saldo * 2 AS Doble,"
         " Nombre AS Otro FROM [dbo].[MA_CUENTAS] AS c with (nolock)"
         " WHERE Nombre LIKE 'A,B FROM X' ORDER BY 1",
         "MA_CUENTAS", false, "idCuenta|Nombre|Saldo"},
        {"SELECT TOP (10) PERCENT a.* FROM T a WHERE a.x IN (SELECT y FROM U)", "T", true, ""},
        {"SELECT x FROM T -- JOIN U\n WHERE y = 1;", "T", false, "x"},
        {"SELECT a.x, b.y FROM T a JOIN U b ON a.k = b.k", "", false, ""},
        {"SELECT x FROM T, U", "", false, ""},
        {"SELECT DISTINCT x FROM T", "", false, ""},
        {"SELECT x, COUNT(*) FROM T GROUP BY x", "", false, ""},
        {"SELECT x FROM T UNION SELECT x FROM U", "", false, ""},
        {"SELECT x FROM OTRA.dbo.T", "", false, ""},
        {"SELECT x FROM T SELECT y FROM U", "", false, ""},
        {"UPDATE T SET x = 1", "", false, ""},
        {"SELECT 1", "", false, ""},
    };
    for (const auto &c : cases) {
        const auto query = queryTableOf(QString::fromUtf8(c.sql));
        EXPECT_EQ(query.table.toStdString(), c.table) << c.sql;
        // Without a table the other two fields are not checked, so their contents are left open.
        if (query.table.isEmpty())
            continue;
        EXPECT_EQ(query.allColumns, c.all) << c.sql;
        EXPECT_EQ(query.columns.join(QLatin1Char('|')).toStdString(), c.columns) << c.sql;
    }
}
