#include "platform/ado/sqlite/rewrite/collation.h"

#include "platform/ado/sqlite/rewrite/dateliteral.h"

namespace ado::rewrite {

namespace {

// The "=" at k assigns when a name (a, T.a, @a) stands before it right after SET or a comma:
// UPDATE T SET a = 'x', b = 'y'.
bool isAssignment(const StatementText &s, int k)
{
    auto assignable = [&s](int j) {  // a name part or a @variable
        return s.kindAt(j) == TokenKind::Word || s.kindAt(j) == TokenKind::QuotedName;
    };
    int j = k - 1;
    if (s.textAt(k) != u"=" || !assignable(j))
        return false;
    while (s.kindAt(j - 1) == TokenKind::Dot) {
        int part = j - 1;
        while (s.kindAt(part) == TokenKind::Dot)
            --part;
        if (!assignable(part))
            return false;
        j = part;
    }
    return s.isKeyword(j - 1, Keyword::Set) || s.kindAt(j - 1) == TokenKind::Comma;
}

// Whether the AND at k is the one of a BETWEEN: only the lower bound stands between them.
bool closesBetween(const StatementText &s, int k)
{
    for (int j = k - 1; j >= 0; --j) {
        const TokenKind kind = s.kindAt(j);
        if (kind == TokenKind::Close) {
            const int open = s.match(j);
            if (open < 0 || open > j)
                return false;
            j = open;
        } else if (kind == TokenKind::Word) {
            const Keyword keyword = s.keywordAt(j);
            if (keyword == Keyword::Between)
                return true;
            const bool function = s.kindAt(j + 1) == TokenKind::Open;
            if (keyword != Keyword::None && keyword != Keyword::Null && !function)
                return false;
        } else if (kind == TokenKind::Open || kind == TokenKind::Comma
                   || kind == TokenKind::Semicolon) {
            return false;
        }
    }
    return false;
}

QStringView literalContent(const StatementText &s, int k)
{
    QStringView literal = s.textAt(k);
    if (s.kindAt(k) == TokenKind::NString)
        literal = literal.sliced(1);
    if (literal.size() < 2 || !literal.endsWith(u'\''))
        return {};
    return literal.sliced(1, literal.size() - 2);
}

} // namespace

bool Collation::isComparison(const StatementText &s, int k)
{
    if (s.kindAt(k) != TokenKind::Operator)
        return false;
    const QStringView op = s.textAt(k);
    return op == u"=" || op == u"<>" || op == u"!=" || op == u"<" || op == u">" || op == u"<="
        || op == u">=";
}

bool Collation::isTextLiteral(const StatementText &s, int k)
{
    const TokenKind kind = s.kindAt(k);
    if (kind != TokenKind::String && kind != TokenKind::NString)
        return false;
    const QStringView content = literalContent(s, k);
    return content.data() && DateLiteral::storedForm(content).isNull();
}

namespace {

bool isMember(const StatementText &s, int k, int open, int close)
{
    const int before = k - 1;
    const int after = k + 1;
    return (before == open || s.kindAt(before) == TokenKind::Comma)
        && (after == close || s.kindAt(after) == TokenKind::Comma);
}

} // namespace

bool Collation::isComparedLiteral(const StatementText &s, int k)
{
    const int before = k - 1;
    const int after = k + 1;
    if (isComparison(s, before))
        return !isAssignment(s, before);
    if (isComparison(s, after) || s.isKeyword(before, Keyword::Between)
        || s.isKeyword(after, Keyword::Between)
        || (s.isKeyword(after, Keyword::Not) && s.isKeyword(after + 1, Keyword::Between)))
        return true;
    if (s.isKeyword(before, Keyword::And))
        return closesBetween(s, before);
    // CASE x WHEN 'a' THEN: a searched CASE never has a bare literal as its condition
    return s.isKeyword(before, Keyword::When) && s.isKeyword(after, Keyword::Then);
}

void Collation::inList(StatementText &s, int k)
{
    const int open = k + 1;
    const int close = s.match(open);
    const int left = s.isKeyword(k - 1, Keyword::Not) ? k - 2 : k - 1;
    if (s.kindAt(open) != TokenKind::Open || close < open || left < 0
        || s.isKeyword(left - 1, Keyword::Collate))
        return;  // not a list, or x names its collation already
    bool text = isTextLiteral(s, left);
    for (int j = open + 1; j < close && !text; ++j) {
        if (s.kindAt(j) == TokenKind::Open && s.match(j) > j)
            j = s.match(j);
        else
            text = isMember(s, j, open, close) && isTextLiteral(s, j);
    }
    if (text)
        s.append(left, clause());
}

void Collation::rename(StatementText &s, int k)
{
    const TokenKind kind = s.kindAt(k);
    if (kind != TokenKind::Word && kind != TokenKind::QuotedName)
        return;
    const QStringView name = s.bareNameAt(k);
    static constexpr QStringView sqliteNames[] = {u"CI_AS", u"BINARY", u"NOCASE", u"RTRIM"};
    for (QStringView own : sqliteNames) {
        if (name.compare(own, Qt::CaseInsensitive) == 0)
            return;
    }
    const bool exact = name.contains(u"_CS", Qt::CaseInsensitive)
        || name.contains(u"_BIN", Qt::CaseInsensitive);
    s.replace(k, exact ? QStringLiteral("RTRIM") : QStringLiteral("CI_AS"));
}

} // namespace ado::rewrite
