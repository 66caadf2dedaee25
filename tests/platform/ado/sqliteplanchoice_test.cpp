#include "platform/ado/sqlite/rewrite/schema.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"
#include "platform/ado/sqlite/plans/speedplans.h"
#include "tests/platform/ado/writtenstatement.h"

#include <gtest/gtest.h>

using namespace ado;
using namespace Qt::Literals::StringLiterals;

namespace {

rewrite::Schema tableT()
{
    rewrite::Schema schema;
    schema.addColumn(u"T"_s, u"k"_s, rewrite::SqlType::fromDeclaration(u"INT"));
    schema.addColumn(u"T"_s, u"a"_s, rewrite::SqlType::fromDeclaration(u"VARCHAR(10)"));
    schema.addColumn(u"T"_s, u"b"_s, rewrite::SqlType::fromDeclaration(u"INT"));
    schema.addColumn(u"T"_s, u"n"_s, rewrite::SqlType::fromDeclaration(u"NVARCHAR(10)"));
    return schema;
}

// 'S': a conversion to NVARCHAR without a length; 'P': a LIKE over a char or varchar value;
// '-': neither.
QString marks(const std::vector<SqliteStatement> &statements)
{
    QString out;
    for (const SqliteStatement &s : statements)
        out += s.convertsToNvarchar ? (s.likeOverText ? u'B' : u'S') : (s.likeOverText ? u'P' : u'-');
    return out;
}

} // namespace

// Each statement says what the rewrite wrote in it, however the text spells it, and the plans
// rework what it says: the grid's search folded, a prefix bounded.
TEST(PlanChoice, WhatTheRewriteSaysItWrote)
{
    const rewrite::Schema schema = tableT();
    const QString search = u"(CONVERT(NVARCHAR,[a]) LIKE '%x%' OR CONVERT(NVARCHAR,b) LIKE '%x%')"_s;
    const struct
    {
        QString sql;
        const char *marks;    // per statement of the batch
        const char *planned;  // what the last statement's plan holds; empty: no plan
    } cases[] = {
        {u"SELECT k FROM T WHERE "_s + search, "S", "kq_likeany('%x%', [a], 'VARCHAR(10)', b, 'INT')"},
        {u"SELECT k FROM T WHERE (CAST(a AS NVARCHAR) LIKE '%x%' OR CAST([b] AS NVARCHAR) LIKE '%x%')"_s,
         "S", "kq_likeany('%x%', a, 'VARCHAR(10)', [b], 'INT')"},
        {u"SELECT CONVERT(NVARCHAR, b) FROM T"_s, "S", ""},
        {u"SELECT k FROM T WHERE CONVERT(NVARCHAR(10), a) LIKE '%x%'"_s, "-", ""},
        {u"SELECT k FROM T WHERE a LIKE 'abc%'"_s, "P", "a >= 'abc' COLLATE CI_AS AND a < 'abd'"},
        {u"SELECT k FROM T WHERE n LIKE 'abc%' OR b LIKE '1%'"_s, "-", ""},
        {u"SELECT k FROM T WHERE a LIKE 'abc%' AND "_s + search, "B", "kq_likeany("},
        // The marks' spelling in a literal or a name is only text.
        {u"SELECT 'kq_convert(''NVARCHAR'', a, NULL, ''INT'') LIKE ''x'' ESCAPE char(1)' FROM T"_s,
         "-", ""},
        {u"SELECT k AS [kq_convert('NVARCHAR'] FROM T WHERE a = 'ESCAPE char(1)'"_s, "-", ""},
        // Where the rewrite writes a statement as two, the one holding the condition says so.
        {u"SELECT k INTO #R FROM T WHERE "_s + search, "-S", "kq_likeany("},
        {u"IF EXISTS (SELECT k FROM T WHERE a LIKE 'abc%') DELETE FROM T WHERE "_s + search, "PS",
         "kq_likeany("},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const std::vector<SqliteStatement> statements = rewriteBatch(c.sql, &schema);
        ASSERT_FALSE(statements.empty());
        EXPECT_EQ(marks(statements), QLatin1StringView(c.marks));
        const QString planned = sqlite::SpeedPlans::planText(statements.back());
        if (*c.planned)
            EXPECT_TRUE(planned.contains(QLatin1StringView(c.planned))) << planned.toStdString();
        else
            EXPECT_TRUE(planned.isEmpty()) << planned.toStdString();
    }
}

// A pass runs where the statement says what it reworks, and nowhere else, whatever the text.
TEST(PlanChoice, ThePassFollowsTheStatementNotItsText)
{
    const QString group = u"SELECT k FROM T WHERE (kq_convert('NVARCHAR', [a], NULL, 'VARCHAR(10)') "
                          "LIKE '%x%' OR kq_convert('NVARCHAR', [b], NULL, 'INT') LIKE '%x%')"_s;
    const QString prefix = u"SELECT k FROM T WHERE a LIKE 'abc%' ESCAPE char(1)"_s;
    const struct
    {
        QString text;
        bool convertsToNvarchar;
        bool likeOverText;
        bool planned;
    } cases[] = {
        {group, false, false, false}, {group, false, true, false}, {group, true, false, true},
        {prefix, false, false, false}, {prefix, true, false, false}, {prefix, false, true, true},
    };
    for (const auto &c : cases) {
        const QString planned = sqlite::SpeedPlans::planText(
            writtenStatement(c.text, c.convertsToNvarchar, c.likeOverText));
        EXPECT_EQ(!planned.isEmpty(), c.planned)
            << c.text.toStdString() << " " << c.convertsToNvarchar << c.likeOverText;
    }
}
