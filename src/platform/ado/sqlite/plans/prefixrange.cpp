#include "platform/ado/sqlite/plans/prefixrange.h"

#include "platform/ado/sqlite/rewrite/findings.h"
#include "platform/ado/sqlite/rewrite/statementtext.h"

namespace ado::sqlite {

namespace {

using rewrite::Findings;
using rewrite::Keyword;
using rewrite::StatementText;
using rewrite::TokenKind;

// Whether the token before a LIKE's column ends what binds tighter than LIKE: the column is
// then the whole left side.
bool opensOperand(const StatementText &s, int k)
{
    const TokenKind kind = s.kindAt(k);
    if (kind == TokenKind::Open || kind == TokenKind::Comma)
        return true;
    for (Keyword word : {Keyword::And, Keyword::Or, Keyword::Not, Keyword::Where, Keyword::On,
                         Keyword::Having, Keyword::When, Keyword::Then, Keyword::Else}) {
        if (s.isKeyword(k, word))
            return true;
    }
    return false;
}

// Whether the token after the LIKE ends it: nothing that binds tighter follows.
bool closesOperand(const StatementText &s, int k)
{
    if (k >= s.size())
        return true;
    const TokenKind kind = s.kindAt(k);
    if (kind == TokenKind::Close || kind == TokenKind::Comma || kind == TokenKind::Semicolon)
        return true;
    for (Keyword word : {Keyword::And, Keyword::Or, Keyword::Then, Keyword::Else, Keyword::End,
                         Keyword::When, Keyword::Order, Keyword::Group, Keyword::Having,
                         Keyword::Union}) {
        if (s.isKeyword(k, word))
            return true;
    }
    return s.isWord(k, u"LIMIT");
}

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// The pattern literal 'P%' as its bounds 'P' and 'U' (P with its last character, in lower case,
// one higher); false for any other pattern.
bool bounds(QStringView literal, QString *lower, QString *upper)
{
    // 'P%': the quotes, at least one character and the "%".
    if (literal.size() < 4 || !literal.startsWith(u'\'') || !literal.endsWith(u"%'"))
        return false;
    const QStringView prefix = literal.mid(1, literal.size() - 3);
    for (const QChar c : prefix) {
        // a NUL is spelled out only once the statement is written
        if (c == u'%' || c == u'_' || c == u'[' || c == u'\0')
            return false;
    }
    const QChar last = prefix.back();
    if (!isAsciiLetterOrDigit(last))
        return false;
    *lower = u'\'' + prefix.toString() + u'\'';
    const char16_t next = char16_t(last.toLower().unicode() + 1);
    *upper = u'\'' + prefix.chopped(1).toString() + QChar(next) + u'\'';
    return true;
}

} // namespace

void PrefixRange::bound(StatementText &s, const Findings &found)
{
    for (const Findings::TextLike &like : found.textLikes) {
        // <column> LIKE 'P%', the column a name, maybe qualified, standing alone before it
        const int first = like.valueFirst;
        if (s.dropped(like.like) || like.patternFirst != like.patternLast
            || s.kindAt(like.patternFirst) != TokenKind::String
            || !closesOperand(s, like.patternLast + 1) || !s.isName(first)
            || s.endOfName(first) != like.like || !opensOperand(s, first - 1))
            continue;
        QString lower, upper;
        if (!bounds(s.textAt(like.patternFirst), &lower, &upper))
            continue;
        const QString column = s.rendered(first, like.like - 1);
        s.prepend(first, QStringLiteral("("));
        s.append(like.patternLast, QStringLiteral(" AND ") + column + QStringLiteral(" >= ")
                                       + lower + QStringLiteral(" COLLATE CI_AS AND ") + column
                                       + QStringLiteral(" < ") + upper
                                       + QStringLiteral(" COLLATE CI_AS)"));
    }
}

} // namespace ado::sqlite
