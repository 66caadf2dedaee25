#include "platform/ado/sqlite/rewrite/findings.h"
#include "platform/ado/sqlite/rewrite/schema.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"
#include "platform/ado/sqlite/rewrite/statementplans.h"
#include "tests/platform/ado/plannedtext.h"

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

// What the type pass hands the plans, one mark per statement it found something in: 'S' a
// search test, 'P' a LIKE over a char or varchar value, 'B' both.
class Found : public rewrite::StatementPlans
{
public:
    void apply(rewrite::StatementText &, const rewrite::Findings &found) const override
    {
        const bool search = !found.searchTests.empty();
        const bool prefix = !found.textLikes.empty();
        marks += search ? (prefix ? u'B' : u'S') : (prefix ? u'P' : u'-');
    }
    mutable QString marks;
};

} // namespace

// The type pass tells the plans what it read, and they rework what it told them: the grid's
// search folded, a prefix bounded.
TEST(PlanChoice, WhatTheRewriteSaysItWrote)
{
    const rewrite::Schema schema = tableT();
    const QString search = u"(CONVERT(NVARCHAR,[a]) LIKE '%x%' OR CONVERT(NVARCHAR,b) LIKE '%x%')"_s;
    const struct
    {
        QString sql;
        const char *marks;    // per statement of the batch that holds something
        const char *planned;  // what the last statement's plan holds; empty: as written
    } cases[] = {
        {u"SELECT k FROM T WHERE "_s + search, "S", "kq_likeany('%x%', [a], 'VARCHAR(10)', b, 'INT')"},
        {u"SELECT k FROM T WHERE (CAST(a AS NVARCHAR) LIKE '%x%' OR CAST([b] AS NVARCHAR) LIKE N'%x%')"_s,
         "S", "kq_likeany('%x%', a, 'VARCHAR(10)', [b], 'INT')"},
        {u"SELECT CONVERT(NVARCHAR, b) FROM T"_s, "", ""},
        {u"SELECT k FROM T WHERE CONVERT(NVARCHAR(10), a) LIKE '%x%'"_s, "", ""},
        {u"SELECT k FROM T WHERE a LIKE 'abc%'"_s, "P", "a >= 'abc' COLLATE CI_AS AND a < 'abd'"},
        {u"SELECT k FROM T WHERE n LIKE 'abc%' OR b LIKE '1%'"_s, "", ""},
        {u"SELECT k FROM T WHERE a LIKE 'abc%' AND "_s + search, "B", "kq_likeany("},
        // The output's spelling, in a literal, a name or written by hand, is only text.
        {u"SELECT 'kq_convert(''NVARCHAR'', a, NULL, ''INT'') LIKE ''x'' ESCAPE char(1)' FROM T"_s,
         "", ""},
        {u"SELECT k AS [kq_convert('NVARCHAR'] FROM T WHERE a = 'ESCAPE char(1)'"_s, "", ""},
        {u"SELECT k FROM T WHERE (kq_convert('NVARCHAR', [a], NULL, 'VARCHAR(10)') LIKE '%x%' "
         "OR kq_convert('NVARCHAR', [b], NULL, 'INT') LIKE '%x%')"_s, "", ""},
        {u"SELECT k FROM T WHERE a LIKE 'abc%' ESCAPE char(1)"_s, "", ""},
        // Where the rewrite writes a statement as two, the one holding the condition is planned.
        {u"SELECT k INTO #R FROM T WHERE "_s + search, "S", "kq_likeany("},
        {u"IF EXISTS (SELECT k FROM T WHERE a LIKE 'abc%') DELETE FROM T WHERE "_s + search, "PS",
         "kq_likeany("},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        Found found;
        ASSERT_FALSE(rewriteBatch(c.sql, &schema, &found).empty());
        EXPECT_EQ(found.marks, QLatin1StringView(c.marks));
        const QString planned = plannedText(c.sql, &schema);
        if (*c.planned)
            EXPECT_TRUE(planned.contains(QLatin1StringView(c.planned))) << planned.toStdString();
        else
            EXPECT_EQ(planned, writtenText(c.sql, &schema));
    }
}
