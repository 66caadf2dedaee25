/*
 * Compares two ways of learning a SQLite database's columns: reading all tables at once, and
 * looking one up when its name is first asked for. The first test turns both results into text and
 * matches them table by table over one raw handle. The second goes through a Connection, where a
 * name that failed before its table existed must work once the table is created.
 */
#include "platform/ado/connection.h"
#include "platform/ado/exception.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlitedriver.h"
#include "platform/ado/sqlite/sqliteschema.h"
#include "tests/support/db/testdatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace ado;

namespace {

QStringList described(const rewrite::Schema::Table *table)
{
    QStringList columns;
    for (const rewrite::Schema::Column &c : *table) {
        columns << c.name + u' ' + c.type.name() + (c.identity ? QStringLiteral(" identity")
                                                               : QString());
    }
    return columns;
}

} // namespace

// A table's columns read when first named are those read with every table at once: names,
// types, identity, views and the connection's temporary tables included, in any letter case.
TEST(SchemaOnDemand, ReadsWhatTheWholeReadReads)
{
    TestDatabase db;
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.path().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE,
                              nullptr),
              SQLITE_OK);
    sqlite::SqliteDriver::prepareConnection(raw);
    // A temporary table is seen only by the connection that made it, so it is created on the
    // handle both schemas read.
    sqlite3_exec(raw,
                 "CREATE TEMP TABLE Auxiliar (Id INTEGER PRIMARY KEY AUTOINCREMENT, Nota "
                 "NVARCHAR(20), Importe MONEY)",
                 nullptr, nullptr, nullptr);
    QStringList names;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') UNION ALL "
                       "SELECT name FROM sqlite_temp_master",
                       -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    // A short list would let the loop below pass while comparing little.
    ASSERT_GT(names.size(), 50);

    const rewrite::Schema whole = sqlite::readSchema(raw);
    const rewrite::Schema onDemand = sqlite::schemaOnDemand(raw);
    int identities = 0;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const rewrite::Schema::Table *expected = whole.table(name);
        ASSERT_NE(expected, nullptr);
        const rewrite::Schema::Table *upper = onDemand.table(name.toUpper());
        ASSERT_NE(upper, nullptr);
        EXPECT_EQ(described(upper), described(expected));
        // The same pointer, not just equal columns: another letter case must reach the entry
        // already read.
        EXPECT_EQ(onDemand.table(name.toLower()), upper);
        // Adds one for a table with an identity column, however many columns it has; the minimum
        // checked after the loop shows that the flag was really compared.
        identities += int(described(upper).join(u',').contains(u"identity"));
    }
    EXPECT_GE(identities, 3);
    EXPECT_EQ(described(onDemand.table(u"AUXILIAR")),
              QStringList({"Id INT identity", "Nota NVARCHAR(20)", "Importe MONEY"}));
    EXPECT_EQ(onDemand.table(u"NoHayTal"), nullptr);
    // Asked twice because the first miss must not leave an entry that a second look-up would
    // return.
    EXPECT_EQ(onDemand.table(u"NoHayTal"), nullptr);
    sqlite3_close_v2(raw);
}

// The engine reads a table made by a statement of its connection, named before it existed.
TEST(SchemaOnDemand, SeesATableMadeLater)
{
    TestDatabase db;
    Connection &c = db.connection();
    // Has to run before the CREATE: a miss remembered from here would hide that Fecha is a
    // DATETIME, on which adding one day depends, 31/12/2024 giving 01/01/2025.
    EXPECT_THROW(c.execute(QStringLiteral("SELECT Fecha + 1 FROM T_Nueva")), Exception);
    c.execute(QStringLiteral("CREATE TABLE T_Nueva (Fecha DATETIME)"));
    c.execute(QStringLiteral("INSERT INTO T_Nueva (Fecha) VALUES ('31/12/2024')"));
    Recordset rs = c.execute(QStringLiteral("SELECT CONVERT(VARCHAR, Fecha + 1, 103) FROM "
                                            "T_Nueva"));
    EXPECT_EQ(rs.field(0).value().toString(), QStringLiteral("01/01/2025"));
}
