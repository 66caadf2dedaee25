#include "platform/ado/sqlite/rewrite/findings.h"
#include "platform/ado/sqlite/rewrite/schema.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"
#include "platform/ado/sqlite/rewrite/statementplans.h"
#include "platform/ado/exception.h"
#include "tests/platform/ado/plannedtext.h"
#include "tests/support/db/plansswitch.h"
#include "tests/support/db/rows.h"
#include "tests/support/db/testdatabase.h"

#include <gtest/gtest.h>

#include <random>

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
        // what the plans open they close before the statement ends
        {u"SELECT TOP 5 k FROM T WHERE a LIKE 'abc%'"_s, "P", "COLLATE CI_AS) LIMIT 5"},
        {u"INSERT INTO T SELECT * FROM T WHERE a LIKE 'abc%'"_s, "P", "COLLATE CI_AS)) SELECT"},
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

// The plans change how fast rows come, never which: generated names (ties under the collation,
// accents, wildcards' characters, NULL), prefixes and searches, in every shape a condition
// takes in a statement, with the plans and without.
TEST(PlanChoice, SameRowsWithAndWithoutPlans)
{
    TestDatabase db;
    ado::Connection &c = db.connection();
    const QString letters = u"abcABCzZ{`ñÑáç 19_'%"_s;
    std::mt19937 random(20261218);
    const auto text = [&](int longest) -> QString {
        QString out;
        for (int n = int(random() % (longest + 1)); n > 0; --n)
            out += letters.at(int(random() % letters.size()));
        return out;
    };
    const auto quoted = [](QString s) -> QString {
        return u'\'' + s.replace(u'\'', u"''"_s) + u'\'';
    };
    QString insert = u"INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Domicilio) VALUES "_s;
    for (int id = 1; id <= 200; ++id) {
        insert += u"(%1, %2, %3),"_s.arg(id)
                      .arg(random() % 10 == 0 ? u"NULL"_s : quoted(text(5)))
                      .arg(random() % 10 == 0 ? u"NULL"_s : quoted(text(3)));
    }
    insert.chop(1);
    c.execute(insert);

    QStringList conditions;
    for (int i = 0; i < 12; ++i) {
        QString prefix = text(2) + u"ab1zC_ñ"_s.at(int(random() % 7));
        prefix.remove(u'%');
        conditions << u"Nombre_y_Apellido LIKE "_s + quoted(prefix + u'%');
        if (i % 3 == 0)
            conditions << u"(CONVERT(NVARCHAR,[Nombre_y_Apellido]) LIKE %1 OR "
                          "CONVERT(NVARCHAR,[Domicilio]) LIKE %1 OR CONVERT(NVARCHAR,[IdContacto]) "
                          "LIKE %1)"_s.arg(quoted(u'%' + prefix.right(1) + u'%'));
    }
    const QString shapes[] = {
        u"SELECT IdContacto FROM MA_VINCULARI WHERE %1 ORDER BY IdContacto"_s,
        u"SELECT IdContacto FROM MA_VINCULARI WHERE NOT %1 ORDER BY IdContacto"_s,
        u"SELECT TOP 7 IdContacto FROM MA_VINCULARI WHERE %1 ORDER BY IdContacto"_s,
        u"SELECT COUNT(*) FROM (SELECT TOP 5 IdContacto FROM MA_VINCULARI WHERE %1) AS x"_s,
        u"SELECT IdContacto FROM MA_VINCULARI v WHERE EXISTS (SELECT TOP 1 1 FROM MA_VINCULARI "
        "WHERE IdContacto = v.IdContacto AND %1) ORDER BY IdContacto"_s,
        u"SELECT IdContacto FROM MA_VINCULARI WHERE IdContacto IN (SELECT TOP 1000 IdContacto "
        "FROM MA_VINCULARI WHERE %1) ORDER BY IdContacto"_s,
        u"SELECT IdContacto FROM MA_VINCULARI WHERE IdContacto < 50 AND %1 UNION SELECT TOP 3 "
        "IdContacto FROM MA_VINCULARI WHERE %1 ORDER BY 1"_s,
        u"SELECT * INTO Copia FROM MA_VINCULARI WHERE 1 = 0\r\nINSERT INTO Copia SELECT * FROM "
        "MA_VINCULARI WHERE %1"_s,
    };
    const auto keys = [&](const QString &sql) {
        QList<int> read;
        try {
            if (sql.contains(u"INTO Copia"_s)) {
                c.execute(sql);
                read = rows::keysOf(c, u"SELECT IdContacto FROM Copia ORDER BY IdContacto"_s);
                c.execute(u"DROP TABLE Copia"_s);
            } else {
                read = rows::keysOf(c, sql);
            }
        } catch (const ado::Exception &e) {
            ADD_FAILURE() << e.error().description.toStdString();
        }
        return read;
    };
    for (const QString &shape : shapes) {
        for (const QString &condition : std::as_const(conditions)) {
            const QString sql = shape.arg(condition);
            SCOPED_TRACE(sql.toStdString());
            QList<int> planned, written;
            {
                PlansSwitch on(true);
                planned = keys(sql);
            }
            {
                PlansSwitch off(false);
                written = keys(sql);
            }
            EXPECT_EQ(planned, written);
        }
    }
}
