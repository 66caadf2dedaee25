// A value stores as its column's type stores it, whichever road writes it: INSERT ... VALUES,
// INSERT ... SELECT with a column list, with "Name = value" columns or with *, UPDATE,
// UPDATE ... FROM, UPDATE with a bound parameter, and a recordset's AddNew and edit written
// back with Update. Each expected value or error number is the one SQL Server's reference page
// named above the table gives.
#include "platform/ado/command.h"
#include "platform/ado/connection.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "platform/text/decimal.h"
#include "tests/support/db/plansswitch.h"
#include "tests/support/db/testdatabase.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ado;

namespace {

struct WriteCase
{
    const char *target;  // the column's type
    const char *source;  // the type of the column the SELECT roads read the value from
    const char *value;   // the value as a statement writes it
    QVariant field;      // the value as the program gives it to a recordset's field
    // What every road stores, read back and followed by "|", or "error n" with SQL Server's
    // number when the write is refused.
    const char *stored;
    // A recordset's field converts the value as it is given (VB's conversions): where that
    // gives another outcome, the recordset's; "refused n" when the field takes no such value.
    const char *recordset = nullptr;
};

struct Road
{
    const char *name;
    bool rowFirst;  // writes into a row that is there already
    std::function<void(Connection &c, int id, const WriteCase &w)> write;
};

QString sql(const char *format, int id, const WriteCase &w)
{
    return QString::fromUtf8(format).arg(id).arg(QString::fromUtf8(w.value));
}

void recordsetWrite(Connection &c, int id, const WriteCase &w, bool add)
{
    Recordset rs;
    rs.open(QStringLiteral("SELECT Id, X FROM Destino WHERE Id = %1").arg(id), c,
            adOpenDynamic, adLockOptimistic);
    if (add) {
        rs.addNew();
        rs.setValue(QStringLiteral("Id"), id);
    }
    rs.setValue(QStringLiteral("X"), w.field);
    rs.update();
}

// The source table holds the value in the row whose Id is the road's that reads it whole.
constexpr int kStarRoad = 3;

const Road roads[] = {
    {"VALUES", false,
     [](Connection &c, int id, const WriteCase &w) {
         c.execute(sql("INSERT INTO Destino (Id, X) VALUES (%1, %2)", id, w));
     }},
    {"SELECT with a column list", false,
     [](Connection &c, int id, const WriteCase &) {
         c.execute(QStringLiteral("INSERT INTO Destino (Id, X) SELECT %1, X FROM Origen").arg(id));
     }},
    {"SELECT *", false,
     [](Connection &c, int, const WriteCase &) {
         c.execute(QStringLiteral("INSERT INTO Destino SELECT * FROM Origen"));
     }},
    {"SELECT Name = value", false,
     [](Connection &c, int id, const WriteCase &) {
         c.execute(QStringLiteral("INSERT INTO Destino (Id, X) SELECT Id = %1, X = o.X "
                                  "FROM Origen o").arg(id));
     }},
    {"UPDATE", true,
     [](Connection &c, int id, const WriteCase &w) {
         c.execute(sql("UPDATE Destino SET X = %2 WHERE Id = %1", id, w));
     }},
    {"UPDATE ... FROM", true,
     [](Connection &c, int id, const WriteCase &) {
         c.execute(QStringLiteral("UPDATE d SET X = o.X FROM Destino d INNER JOIN Origen o "
                                  "ON o.Id = %1 WHERE d.Id = %2").arg(kStarRoad).arg(id));
     }},
    {"UPDATE with a parameter", true,
     [](Connection &c, int id, const WriteCase &w) {
         // the value as the program binds it: a text, or a number as a double
         const QString value = QString::fromUtf8(w.value);
         const bool text = value.startsWith(u'\'');
         Command command;
         command.setActiveConnection(c);
         command.setCommandText(QStringLiteral("UPDATE Destino SET X = ? WHERE Id = ?"));
         command.appendParameter(QStringLiteral("X"), text ? adVarChar : adDouble, 20,
                                 text ? QVariant(value.mid(1, value.size() - 2))
                                      : QVariant(value.toDouble()));
         command.appendParameter(QStringLiteral("Id"), adInteger, 4, id);
         command.execute();
     }},
    {"recordset AddNew", false,
     [](Connection &c, int id, const WriteCase &w) { recordsetWrite(c, id, w, true); }},
    {"recordset edit", true,
     [](Connection &c, int id, const WriteCase &w) { recordsetWrite(c, id, w, false); }},
};

// What a road left in the column, or the error it was refused with (and then nothing stored).
QString outcome(Connection &c, int id, const Road &road, const WriteCase &w)
{
    QString refused;
    try {
        road.write(c, id, w);
    } catch (const Exception &e) {
        refused = e.error().nativeError != 0
            ? QStringLiteral("error %1").arg(e.error().nativeError)
            : QStringLiteral("refused %1").arg(e.number());
    }
    QStringList stored;
    Recordset rs = c.execute(QStringLiteral("SELECT X FROM Destino WHERE Id = %1").arg(id));
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant v = rs.value(QStringLiteral("X"));
        if (v.isNull())
            stored << QStringLiteral("NULL");
        else if (v.typeId() == QMetaType::Bool)
            stored << (v.toBool() ? QStringLiteral("1|") : QStringLiteral("0|"));
        else if (v.typeId() == QMetaType::Double)
            stored << text::Decimal::fromDouble(v.toDouble())->toCString() + u'|';
        else
            stored << v.toString() + u'|';
    }
    if (refused.isEmpty())
        return stored.join(u',');
    if (stored.isEmpty() || stored == QStringList{QStringLiteral("NULL")})
        return refused;
    return refused + QStringLiteral(", yet stored ") + stored.join(u',');
}

} // namespace

// decimal and numeric (Transact-SQL), "Converting decimal and numeric data": a value with more
// places than the scale is rounded (a half away from zero); one with more whole digits than
// precision less scale is an arithmetic overflow (8115).
// CAST and CONVERT (Transact-SQL), "Truncating and rounding results": a decimal or float
// converted to an integer is truncated.
// int, bigint, smallint, and tinyint (Transact-SQL): tinyint holds 0 to 255, smallint -32,768
// to 32,767; past them, 220.
// bit (Transact-SQL): the strings TRUE and FALSE convert to 1 and 0; any other text fails the
// conversion (Data type conversion: 245).
// SET ANSI_PADDING (Transact-SQL) with char and varchar (Transact-SQL): trailing blanks past
// the length of a varchar column are cut; anything else past it is truncation (8152).
// A recordset's field takes the value first, as VB converts it: a number into an integer field
// is rounded (12.7 is 13, halves to even), and a value the field's type cannot hold is refused
// there (3421); a decimal field rounds to its scale as the column does.
TEST(SqliteWriteRoads, EveryRoadStoresTheColumnsType)
{
    const WriteCase cases[] = {
        {"DECIMAL(5,2)", "DECIMAL(10,3)", "12.345", 12.345, "12.35|"},
        {"DECIMAL(5,2)", "DECIMAL(10,3)", "0.125", 0.125, "0.13|"},
        {"DECIMAL(5,2)", "DECIMAL(10,3)", "-0.125", QStringLiteral("-0,125"), "-0.13|"},
        {"DECIMAL(5,2)", "DECIMAL(10,3)", "1234.5", 1234.5, "error 8115"},
        {"DECIMAL(12,6)", "DECIMAL(12,7)", "1.2345675", QStringLiteral("1.2345675"),
         "1.234568|"},
        {"DECIMAL(12,6)", "FLOAT", "0.0000005", 0.0000005, "0.000001|"},
        {"VARCHAR(3)", "VARCHAR(10)", "'abc   '", QStringLiteral("abc   "), "abc|"},
        {"VARCHAR(3)", "VARCHAR(10)", "'abcd'", QStringLiteral("abcd"), "error 8152"},
        {"INT", "FLOAT", "12.7", 12.7, "12|", "13|"},
        {"INT", "DECIMAL(5,1)", "-12.7", QStringLiteral("-12.7"), "-12|", "-13|"},
        {"TINYINT", "INT", "300", 300, "error 220", "refused 3421"},
        {"SMALLINT", "INT", "40000", 40000, "error 220", "refused 3421"},
        {"BIT", "VARCHAR(10)", "'TRUE'", QStringLiteral("TRUE"), "1|"},
        {"BIT", "VARCHAR(10)", "'si'", QStringLiteral("si"), "error 245", "refused 3421"},
    };
    for (const bool plans : {true, false}) {
        const PlansSwitch planned(plans);
        for (const WriteCase &w : cases) {
            TestDatabase db;
            Connection &c = db.connection();
            c.execute(QStringLiteral("CREATE TABLE Origen (Id INT, X %1)").arg(w.source));
            c.execute(QStringLiteral("CREATE TABLE Destino (Id INT NOT NULL PRIMARY KEY, X %1)")
                          .arg(w.target));
            c.execute(QStringLiteral("INSERT INTO Origen (Id, X) VALUES (%1, CAST(%2 AS %3))")
                          .arg(kStarRoad).arg(w.value, w.source));
            int id = 0;
            for (const Road &road : roads) {
                ++id;
                if (road.rowFirst)
                    c.execute(QStringLiteral("INSERT INTO Destino (Id) VALUES (%1)").arg(id));
                const bool byRecordset = QByteArray(road.name).startsWith("recordset");
                const char *expected = byRecordset && w.recordset ? w.recordset : w.stored;
                EXPECT_EQ(outcome(c, id, road, w).toStdString(), expected)
                    << w.value << " into " << w.target << " by " << road.name
                    << (plans ? "" : ", plans off");
            }
        }
    }
}


// INSERT (Transact-SQL): the rows of any SELECT an INSERT takes are converted to the columns
// they fill, also where the list is a * that a TOP with ORDER BY, a UNION or a table of the
// connection's own (#t) goes with; int (Transact-SQL) and decimal: 12.7 cut to 12, 0.125
// rounded to 0.13.
TEST(SqliteWriteRoads, SelectStarKeepsItsShape)
{
    for (const bool plans : {true, false}) {
        const PlansSwitch planned(plans);
        TestDatabase db;
        Connection &c = db.connection();
        c.execute("CREATE TABLE Origen (N FLOAT, D DECIMAL(10,3))");
        c.execute("INSERT INTO Origen VALUES (12.7, 0.125), (3.2, 1.005), (-1.5, 2.0004)");
        c.execute("CREATE TABLE Destino (Id INT IDENTITY(1,1), N INT, D DECIMAL(5,2))");
        c.execute("CREATE TABLE #Copia (N INT, D DECIMAL(5,2))");
        const struct { const char *sql; QStringList rows; } cases[] = {
            {"INSERT INTO Destino SELECT TOP 1 * FROM Origen ORDER BY N DESC", {"12|0.13"}},
            {"INSERT INTO Destino SELECT * FROM Origen WHERE N < 0 UNION ALL "
             "SELECT * FROM Origen WHERE N BETWEEN 0 AND 5", {"-1|2", "3|1.01"}},
            {"INSERT INTO #Copia SELECT o.* FROM Origen o WHERE o.N > 10", {"12|0.13"}},
        };
        for (const auto &k : cases) {
            c.execute("DELETE FROM Destino");
            c.execute("DELETE FROM #Copia");
            c.execute(QString::fromUtf8(k.sql));
            const QString table = QString::fromUtf8(k.sql).section(u' ', 2, 2);
            QStringList stored;
            Recordset rs = c.execute(QStringLiteral("SELECT N, D FROM %1 ORDER BY N").arg(table));
            for (; !rs.eof(); rs.moveNext())
                stored << rs.value(QStringLiteral("N")).toString() + u'|'
                              + rs.value(QStringLiteral("D")).toString();
            EXPECT_EQ(stored, k.rows) << k.sql << (plans ? "" : ", plans off");
        }
    }
}

// A table made again with other types: a recordset opened afterwards with the text of one
// opened before has the new columns' types, and its write stores as they store (SET
// ANSI_PADDING: the blanks past a varchar's length are cut).
TEST(SqliteWriteRoads, ATableMadeAgainGivesItsNewTypes)
{
    TestDatabase db;
    Connection &c = db.connection();
    const QString select = QStringLiteral("SELECT Id, X FROM Tabla WHERE Id = 1");
    for (const char *type : {"INT", "VARCHAR(3)"}) {
        c.execute(QStringLiteral("CREATE TABLE Tabla (Id INT NOT NULL PRIMARY KEY, X %1)")
                      .arg(QLatin1String(type)));
        c.execute("INSERT INTO Tabla (Id) VALUES (1)");
        if (QLatin1String(type) == QLatin1String("INT")) {
            for (int i = 0; i < 2; ++i)
                c.execute(select);  // run twice, so that the engine keeps its compiled form
            c.execute("DROP TABLE Tabla");
            continue;
        }
        Recordset rs;
        rs.open(select, c, adOpenDynamic, adLockOptimistic);
        EXPECT_EQ(rs.field(QStringLiteral("X")).type(), adVarChar);
        rs.setValue(QStringLiteral("X"), QStringLiteral("abc   "));
        rs.update();
        EXPECT_EQ(c.execute("SELECT X + '|' FROM Tabla").field(0).value().toString(), "abc|");
    }
}
