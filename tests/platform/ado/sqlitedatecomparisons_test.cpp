// A date meeting a text, as SQL Server's reference pages answer it: the text converts to the
// date's type, or the statement stops.
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "tests/platform/ado/sqlanswers.h"
#include "tests/support/db/testdatabase.h"

#include <gtest/gtest.h>

using namespace ado;
using namespace sqlanswers;

namespace {

void dates(Connection &c)
{
    c.execute("CREATE TABLE Fechas (Id INT, D DATETIME, S SMALLDATETIME, F DATE, V VARCHAR(20))");
    c.execute("INSERT INTO Fechas VALUES (1, '2024-12-31', '2024-12-31 10:30', '2024-12-31', "
              "'nada'), (2, '2024-02-29 23:40:29.997', NULL, NULL, '20241231')");
}

} // namespace

// Data type precedence (datetime above varchar) and CAST and CONVERT (Transact-SQL): a text
// compared with a date converts to the date's type wherever the two meet (=, >, BETWEEN, IN,
// a simple CASE, a column, an expression); "Conversion failed when converting date and/or time
// from character string" (241) when it reads as no date, "The conversion of a varchar data type
// to a datetime data type resulted in an out-of-range value" (242) when it names a day no
// calendar has or one out of the type's range.
TEST(SqliteDateComparisons, TextsMeetingADateConvertToItsType)
{
    TestDatabase db;
    Connection &c = db.connection();
    dates(c);
    c.execute("INSERT INTO V_MV_CPTE (TC, IdComprobante, Fecha) VALUES ('FC', '1', '2024-03-01')");
    withPlansOnAndOff([&c] {
        expectRefusals(c, {
            {"SELECT COUNT(*) FROM Fechas WHERE D = 'mañana'", 241},
            {"SELECT COUNT(*) FROM Fechas WHERE D = N'mañana'", 241},
            {"SELECT COUNT(*) FROM Fechas WHERE D > 'fin'", 241},
            {"SELECT SUM(CASE WHEN D = 'x' THEN 1 ELSE 0 END) FROM Fechas", 241},
            {"SELECT COUNT(*) FROM Fechas WHERE D BETWEEN 'a' AND '2025-01-01'", 241},
            {"SELECT COUNT(*) FROM Fechas WHERE D IN ('x', '2024-12-31')", 241},
            {"SELECT COUNT(*) FROM Fechas WHERE CASE D WHEN 'x' THEN 1 END = 1", 241},
            {"SELECT COUNT(*) FROM Fechas WHERE D = V", 241},
            {"SELECT COUNT(*) FROM Fechas WHERE F = 'x'", 241},
            {"SELECT COUNT(*) FROM Fechas WHERE S = 'x'", 241},
            {"SELECT COUNT(*) FROM Fechas WHERE D = '20240230'", 242},
            {"SELECT COUNT(*) FROM Fechas WHERE D < '1700-01-01'", 242},
            {"SELECT COUNT(*) FROM V_MV_CPTE WHERE Fecha = '31/02/2024'", 242},
        });
        expectRows(c, {
            {"SELECT COUNT(*) FROM Fechas WHERE D = CONVERT(VARCHAR(8), D, 112)", "1"},
            {"SELECT COUNT(*) FROM Fechas WHERE D = '31/12/2024'", "1"},
            {"SELECT COUNT(*) FROM Fechas WHERE D IN ('20241231', '2024-02-29 23:40:29.997')", "2"},
            {"SELECT COUNT(*) FROM V_MV_CPTE WHERE Fecha = '01/03/2024'", "1"},
        });
    });
}

// datetime (Transact-SQL): a time alone is on the default day, 1900-01-01, and its fraction is
// rounded to the type's .000, .003 and .007 (23:59:59.998 is .997, 23:59:59.999 the next
// second).
TEST(SqliteDateComparisons, ATimeAloneIsOnTheFirstOfJanuary1900)
{
    TestDatabase db;
    Connection &c = db.connection();
    dates(c);
    c.execute("INSERT INTO Fechas (Id, D) VALUES (3, '23:40:29.998'), (4, '23:40:29.999')");
    c.execute("UPDATE Fechas SET D = '10:15' WHERE Id = 1");
    withPlansOnAndOff([&c] {
        expectRows(c, {
            {"SELECT D FROM Fechas WHERE Id IN (1, 3, 4) ORDER BY Id",
             "1900-01-01 10:15:00.000;1900-01-01 23:40:29.997;1900-01-01 23:40:30.000"},
            {"SELECT CAST('23:40:29.999' AS DATETIME)", "1900-01-01 23:40:30.000"},
            {"SELECT COUNT(*) FROM Fechas WHERE D = '23:40:30'", "1"},
        });
    });
}
