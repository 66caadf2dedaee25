#include "platform/ado/sqlite/sqlitesearchscan.h"

#include "platform/ado/rewrite/sqltokenizer.h"
#include "platform/ado/rewrite/statementtext.h"

namespace ado::sqlite {

namespace {

using rewrite::Keyword;
using rewrite::StatementText;
using rewrite::TokenKind;

bool isName(const StatementText &s, int k)
{
    return s.kindAt(k) == TokenKind::QuotedName
        || (s.kindAt(k) == TokenKind::Word && s.keywordAt(k) == Keyword::None);
}

// Whether the condition ends at k: the statement, its parentheses or its clause ends there.
bool endsCondition(const StatementText &s, int k)
{
    return k >= s.size() || s.kindAt(k) == TokenKind::Close || s.kindAt(k) == TokenKind::Semicolon
        || s.isKeyword(k, Keyword::Order) || s.isKeyword(k, Keyword::Group)
        || s.isKeyword(k, Keyword::Union) || s.isWord(k, u"LIMIT");
}

} // namespace

QString SearchScan::wholeTable(const QString &sqliteText)
{
    if (!sqliteText.contains(u"kq_likeany("))
        return QString();
    const std::vector<rewrite::SqlToken> tokens = rewrite::SqlTokenizer::tokenize(sqliteText);
    if (tokens.empty())
        return QString();
    StatementText s(sqliteText, tokens, 0, int(tokens.size()) - 1);
    bool changed = false;
    for (int k = 0; k + 5 < s.size(); ++k) {
        // FROM table [[AS] alias] WHERE (kq_likeany(...))
        if (!s.isKeyword(k, Keyword::From) || !isName(s, k + 1) || s.kindAt(k + 2) == TokenKind::Dot)
            continue;
        int last = k + 1;
        if (s.isKeyword(last + 1, Keyword::As) && isName(s, last + 2))
            last += 2;
        else if (isName(s, last + 1))
            last += 1;
        const int open = last + 2;
        if (!s.isKeyword(last + 1, Keyword::Where) || s.kindAt(open) != TokenKind::Open
            || !s.isWord(open + 1, u"KQ_LIKEANY") || s.kindAt(open + 2) != TokenKind::Open
            || s.match(open + 2) + 1 != s.match(open) || !endsCondition(s, s.match(open) + 1))
            continue;
        s.append(last, QStringLiteral(" NOT INDEXED"));
        changed = true;
        k = s.match(open);
    }
    return changed ? s.render() : QString();
}

} // namespace ado::sqlite
