/*
 * Cuts the text into tokens once, splits them into statement ranges, and hands each range in order
 * to StatementRewriter, which appends its output to the shared list.
 */
#include "platform/ado/rewrite/sqliterewrite.h"

#include "platform/ado/rewrite/batchsplitter.h"
#include "platform/ado/rewrite/sqltokenizer.h"
#include "platform/ado/rewrite/statementrewriter.h"

namespace ado {

QStringList rewriteForSqlite(const QString &sqlServerText)
{
    using namespace rewrite;
    const std::vector<SqlToken> tokens = SqlTokenizer::tokenize(sqlServerText);
    const std::vector<BatchSplitter::Range> ranges = BatchSplitter::split(sqlServerText, tokens);
    QStringList statements;
    statements.reserve(qsizetype(ranges.size()));
    bool first = true;
    for (const BatchSplitter::Range &range : ranges) {
        StatementText statement(sqlServerText, tokens, range.first, range.last);
        // A range may add nothing (a bare BEGIN, SET NOCOUNT ON), yet the next one no longer
        // counts as first.
        StatementRewriter::rewrite(statement, first, statements);
        first = false;
    }
    return statements;
}

} // namespace ado
