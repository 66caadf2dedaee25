/*
 * Checks that a LIKE on the start of a text gains range bounds an index can serve, with no change
 * in the rows it finds. The first test compares the keys found through a connection, then rewrites
 * one condition against the schema of the same database file and asks SQLite for its plan. The
 * second works on text alone, with a schema built by hand.
 */
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"
#include "platform/ado/sqlite/sqlitedriver.h"
#include "platform/ado/sqlite/sqliteschema.h"
#include "platform/ado/sqlite/rewrite/schema.h"
#include "tests/platform/ado/plannedtext.h"
#include "tests/support/db/rows.h"
#include "tests/support/db/testdatabase.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace ado;
using rows::keysOf;

// A look-up's search by the start of a name finds what LIKE finds (letter case and trailing
// blanks ignored, accents kept, NULL neither found nor left out by NOT), and reads the range
// of the name index instead of the whole table.
TEST(PrefixSearch, FindsWhatLikeFindsThroughTheNameIndex)
{
    TestDatabase db;
    // A name's place in the list is its IdContacto, counted from 1: 'abc' is 1, the NULL entry 10,
    // O'Brien 20. The key lists below rest on this order.
    const char *names[] = {"abc",  "ABCD", "Abc ", "abcz", "abC",      "ab",    "abd",
                           "ábc",  "abç",  "NULL", "abz",  "ABZZ",     "ab{",   "Peña",
                           "PENA", "Penélope",    "1a",   "10",       "2",     "O'Brien"};
    QString insert = QStringLiteral(
        "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido) VALUES ");
    int id = 1;
    for (const char *name : names) {
        // The entry NULL becomes the SQL keyword, so row 10 holds no text; an apostrophe is
        // doubled to stay inside its literal, as in 'O''Brien'.
        const QString value = qstrcmp(name, "NULL") == 0
            ? QStringLiteral("NULL")
            : u'\'' + QString::fromUtf8(name).replace(QStringLiteral("'"), QStringLiteral("''")) + u'\'';
        insert += QStringLiteral("(%1, %2),").arg(id++).arg(value);
    }
    insert.chop(1);
    db.connection().execute(insert);

    struct Case
    {
        const char *condition;
        QList<int> keys;
    };
    // Row 10 is in neither of the first two lists, since NOT of an unknown is still unknown. In
    // the last case row 2 comes only from the OR, so it would be lost if the range applied to the
    // whole condition.
    const Case cases[] = {
        {"Nombre_y_Apellido LIKE 'abc%'", {1, 2, 3, 4, 5}},
        {"NOT Nombre_y_Apellido LIKE 'abc%'", {6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"MA_VINCULARI.Nombre_y_Apellido LIKE 'ABZ%'", {11, 12}},
        {"Nombre_y_Apellido LIKE 'Pen%'", {15, 16}},
        {"Nombre_y_Apellido LIKE '1%'", {17, 18}},
        {"Nombre_y_Apellido LIKE 'o''b%' OR IdContacto = 2", {2, 20}},
    };
    for (const Case &c : cases) {
        const QString sql = QStringLiteral("SELECT IdContacto FROM MA_VINCULARI WHERE ")
            + QString::fromUtf8(c.condition) + QStringLiteral(" ORDER BY IdContacto");
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(keysOf(db.connection(), sql), c.keys);
    }

    // SQLite reads the range from the index.
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(db.path().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // The bounded text names CI_AS, a collation SQLite does not build in, so this bare handle is
    // prepared before it compiles that text.
    sqlite::SqliteDriver::prepareConnection(raw);
    const rewrite::Schema schema = sqlite::readSchema(raw);
    const QString like = QStringLiteral(
        "SELECT * FROM MA_VINCULARI WHERE Nombre_y_Apellido LIKE 'abc%'");
    const QString bounded = plannedText(like, &schema);
    // Stops here if no bounds were added, since the plan would then be that of the plain LIKE.
    ASSERT_NE(bounded, writtenText(like, &schema));
    sqlite3_stmt *plan = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, ("EXPLAIN QUERY PLAN " + bounded).toUtf8().constData(), -1,
                                 &plan, nullptr),
              SQLITE_OK);
    QString detail;
    // Column 3 of a plan row is its description; the rows are joined so that any step may name the
    // index.
    while (sqlite3_step(plan) == SQLITE_ROW)
        detail += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(plan, 3)));
    sqlite3_finalize(plan);
    sqlite3_close_v2(raw);
    EXPECT_TRUE(detail.contains(QStringLiteral("USING INDEX IX_MA_VINCULARI_Nombre")))
        << detail.toStdString();
}

// Only a plain char or varchar column, a text's start of plain characters ending in an ASCII
// letter or digit, and nothing that binds tighter around it.
TEST(PrefixSearch, OtherLikesStayAsWritten)
{
    rewrite::Schema schema;
    for (const char *column : {"a", "c"})
        schema.addColumn(QStringLiteral("T"), QString::fromLatin1(column),
                         rewrite::SqlType::fromDeclaration(u"VARCHAR(10)"));
    schema.addColumn(QStringLiteral("T"), QStringLiteral("n"),
                     rewrite::SqlType::fromDeclaration(u"NVARCHAR(10)"));
    // For example, 'a_c%' has a wildcard inside its start and 'abc' has no % at its end; in the
    // concatenations an operand of LIKE is more than the bare column or literal.
    const QString conditions[] = {
        QStringLiteral("a LIKE '%abc%'"),    QStringLiteral("a LIKE 'a_c%'"),
        QStringLiteral("a LIKE 'abc'"),      QStringLiteral("a LIKE 'abñ%'"),
        QStringLiteral("a LIKE 'ab %'"),     QStringLiteral("n LIKE 'abc%'"),
        QStringLiteral("a LIKE N'abc%'"),    QStringLiteral("a NOT LIKE 'abc%'"),
        QStringLiteral("c + a LIKE 'abc%'"), QStringLiteral("a LIKE 'abc%' + 'x'"),
        QStringLiteral("UPPER(a) LIKE 'abc%'"), QStringLiteral("a LIKE 'abc%' ESCAPE '!'"),
        QStringLiteral("a LIKE 'ab") + QChar(u'\0') + QStringLiteral("c%'"),
    };
    for (const QString &condition : conditions) {
        const QString sql = QStringLiteral("SELECT * FROM T WHERE ") + condition;
        EXPECT_EQ(plannedText(sql, &schema), writtenText(sql, &schema)) << sql.toStdString();
    }
    // the same LIKE as a column's is bounded
    const QString sql = QStringLiteral("SELECT * FROM dbo.T WITH (NOLOCK) WHERE dbo.T.a LIKE 'abc%'");
    // The upper bound is the prefix with its last letter moved on by one: 'abc' gives 'abc' <= a <
    // 'abd'. The LIKE stays beside the bounds, and the parentheses keep the three terms together
    // next to a NOT or an OR.
    EXPECT_EQ(plannedText(sql, &schema),
              QStringLiteral("SELECT * FROM T WHERE (T.a LIKE 'abc%' ESCAPE char(1) AND T.a >= "
                             "'abc' COLLATE CI_AS AND T.a < 'abd' COLLATE CI_AS)"));
}
