#include "platform/ado/rewrite/sqliterewrite.h"

#include "rewritecorpus.h"
#include "textlists.h"

#include <gtest/gtest.h>

namespace {

class ProgramText : public ::testing::TestWithParam<size_t>
{
};

TEST_P(ProgramText, BecomesItsSqliteStatements)
{
    const RewriteCase &c = rewriteCorpus()[GetParam()];
    const QString original = c.sqlServer;
    EXPECT_EQ(utf8(ado::rewriteForSqlite(c.sqlServer)), utf8(c.sqlite));
    EXPECT_EQ(c.sqlServer, original);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ProgramText, ::testing::Range(size_t(0), rewriteCorpus().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             return std::string(rewriteCorpus()[info.param].name);
                         });

} // namespace
