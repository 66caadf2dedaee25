#include "platform/ado/rewrite/statementrewriter.h"

#include "platform/ado/rewrite/concatenation.h"
#include "platform/ado/rewrite/execcall.h"
#include "platform/ado/rewrite/functioncalls.h"
#include "platform/ado/rewrite/literals.h"
#include "platform/ado/rewrite/ownerprefix.h"
#include "platform/ado/rewrite/tabledefinition.h"
#include "platform/ado/rewrite/tablehints.h"
#include "platform/ado/rewrite/toplimit.h"

namespace ado::rewrite {

namespace {

bool isPlainWord(const StatementText &s, int k)
{
    return s.kindAt(k) == TokenKind::Word && s.keywordAt(k) == Keyword::None
        && !s.textAt(k).startsWith(u'@');
}

bool hasOwnFrom(const StatementText &s)
{
    for (int k = 1; k < s.size(); ++k) {
        if (s.kindAt(k) == TokenKind::Open && s.match(k) > k)
            k = s.match(k);
        else if (s.isKeyword(k, Keyword::From))
            return true;
    }
    return false;
}

// DELETE T WHERE ... (FROM is optional in SQL Server, required in SQLite).
void deleteFrom(StatementText &s)
{
    const TokenKind kind = s.kindAt(1);
    if ((kind == TokenKind::QuotedName || isPlainWord(s, 1)) && !hasOwnFrom(s))
        s.append(0, QStringLiteral(" FROM"));
}

void rewriteTokens(StatementText &s, QStringList &out)
{
    OwnerPrefix::apply(s);
    Literals::apply(s);
    TableHints::apply(s);
    FunctionCalls::apply(s);
    Concatenation::apply(s);  // before the LIMITs, which go after its closing parentheses
    TopLimit::apply(s);
    TableDefinition::apply(s);
    out << s.render();
}

} // namespace

void StatementRewriter::rewrite(StatementText &s, bool firstOfBatch, QStringList &out)
{
    switch (s.keywordAt(0)) {
    case Keyword::Begin:
        // BEGIN TRAN[SACTION]; a bare BEGIN opens a block, whose statements simply follow
        if (s.isKeyword(1, Keyword::Tran) || s.isKeyword(1, Keyword::Transaction)
            || s.isKeyword(1, Keyword::Distributed))
            out << QStringLiteral("BEGIN");
        return;
    case Keyword::Commit:
        out << QStringLiteral("COMMIT");
        return;
    case Keyword::Rollback:
        out << QStringLiteral("ROLLBACK");
        return;
    case Keyword::End:
        return;
    case Keyword::Set:
        if (s.kindAt(1) == TokenKind::Word && !s.textAt(1).startsWith(u'@'))
            return;  // SET NOCOUNT ON, SET DATEFORMAT dmy...: nothing to SQLite
        break;
    case Keyword::Exec:
    case Keyword::Execute:
        if (s.size() > 1)
            out << ExecCall::normalise(s, 1);
        return;
    case Keyword::Truncate:
        if (s.isKeyword(1, Keyword::Table)) {
            s.replace(0, QStringLiteral("DELETE"));
            s.replace(1, QStringLiteral("FROM"));
        }
        break;
    case Keyword::Delete:
        deleteFrom(s);
        break;
    case Keyword::None:
        // A batch may open with a bare procedure name: sp1_getCfg 'X'
        if (firstOfBatch && isPlainWord(s, 0)) {
            out << ExecCall::normalise(s, 0);
            return;
        }
        break;
    default:
        break;
    }
    rewriteTokens(s, out);
}

} // namespace ado::rewrite
