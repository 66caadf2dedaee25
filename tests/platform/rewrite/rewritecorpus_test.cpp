#include "platform/ado/sqlite/rewrite/schema.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"

#include "rewritecorpus.h"
#include "textlists.h"

#include <gtest/gtest.h>

namespace {

using ado::rewrite::Schema;
using ado::rewrite::SqlType;

// The program's function the corpus calls, declared as the program registers it, and two
// tables whose declared types the cases of types at their limits read.
const Schema *programFunctions()
{
    static const Schema schema = [] {
        Schema s;
        s.addFunction(QStringLiteral("FN_SOLO_FECHA"),
                      {{SqlType::of(SqlType::DateTime)}, SqlType::of(SqlType::DateTime)});
        const struct { const char *table, *column, *type; bool identity; } columns[] = {
            {"Fechas", "Id", "INTEGER", true}, {"Fechas", "Alta", "DATETIME", false},
            {"Fechas", "Corta", "SMALLDATETIME", false}, {"Fechas", "Dia", "DATE", false},
            {"Montos", "Monto", "MONEY", false}, {"Montos", "Tasa", "DECIMAL(5,2)", false},
            {"Montos", "Numero", "INT", false}, {"Montos", "Codigo", "CHAR(4)", false},
            {"Montos", "Nombre", "VARCHAR(20)", false},
        };
        for (const auto &c : columns) {
            s.addColumn(QString::fromLatin1(c.table), QString::fromLatin1(c.column),
                        SqlType::fromDeclaration(QString::fromLatin1(c.type)), c.identity);
        }
        return s;
    }();
    return &schema;
}

class ProgramText : public ::testing::TestWithParam<size_t>
{
};

TEST_P(ProgramText, BecomesItsSqliteStatements)
{
    const RewriteCase &c = rewriteCorpus()[GetParam()];
    const QString original = c.sqlServer;
    EXPECT_EQ(utf8(ado::rewriteForSqlite(c.sqlServer, programFunctions())), utf8(c.sqlite));
    EXPECT_EQ(c.sqlServer, original);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ProgramText, ::testing::Range(size_t(0), rewriteCorpus().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             return std::string(rewriteCorpus()[info.param].name);
                         });

} // namespace
