#include "platform/ado/sqlite/rewrite/toplimit.h"

namespace ado::rewrite {

namespace {

bool isSetOperator(const StatementText &s, int k)
{
    return s.isKeyword(k, Keyword::Union) || s.isKeyword(k, Keyword::Except)
        || s.isKeyword(k, Keyword::Intersect);
}

// The SELECT that owns the TOP at k, or -1 when TOP does not follow SELECT [DISTINCT|ALL].
int ownerSelect(const StatementText &s, int k)
{
    int p = k - 1;
    if (s.isKeyword(p, Keyword::Distinct) || s.isKeyword(p, Keyword::All))
        --p;
    return s.isKeyword(p, Keyword::Select) ? p : -1;
}

bool followsSetOperator(const StatementText &s, int select)
{
    int p = select - 1;
    if (s.isKeyword(p, Keyword::All))
        --p;
    return isSetOperator(s, p);
}

// Last position of the SELECT at 'select': before the parenthesis that closes its level,
// before a set operator, and, for a member of a compound, before the compound's ORDER BY.
int endOfSelect(const StatementText &s, int select, bool &compound)
{
    compound = followsSetOperator(s, select);
    int j = select + 1;
    while (j < s.size()) {
        const TokenKind kind = s.kindAt(j);
        if (kind == TokenKind::Open) {
            const int m = s.match(j);
            j = m > j ? m + 1 : j + 1;
            continue;
        }
        if (kind == TokenKind::Close)
            break;
        if (isSetOperator(s, j)) {
            compound = true;
            break;
        }
        if (compound && s.isKeyword(j, Keyword::Order))
            break;
        ++j;
    }
    return j - 1;
}

// The value at k: one token or a parenthesised expression; its last position.
int valueEnd(const StatementText &s, int k)
{
    if (s.kindAt(k) == TokenKind::Open && s.match(k) > k)
        return s.match(k);
    return k;
}

// ORDER BY ... OFFSET n ROWS [FETCH NEXT|FIRST m ROWS ONLY]: LIMIT m OFFSET n.
void offsetFetch(StatementText &s, int k)
{
    const int nEnd = valueEnd(s, k + 1);
    if (!s.isWord(nEnd + 1, u"ROWS") && !s.isWord(nEnd + 1, u"ROW"))
        return;
    // taken with what the passes wrote in them: a dropped token still writes its edits
    const QString n = s.take(k + 1, nEnd);
    int last = nEnd + 1;
    QString m = QStringLiteral("-1");
    if (s.isWord(last + 1, u"FETCH")
        && (s.isWord(last + 2, u"NEXT") || s.isWord(last + 2, u"FIRST"))) {
        const int mEnd = valueEnd(s, last + 3);
        if ((s.isWord(mEnd + 1, u"ROWS") || s.isWord(mEnd + 1, u"ROW"))
            && s.isWord(mEnd + 2, u"ONLY")) {
            m = s.take(last + 3, mEnd);
            last = mEnd + 2;
        }
    }
    s.drop(k, last);
    s.append(k - 1, QStringLiteral(" LIMIT ") + m + QStringLiteral(" OFFSET ") + n);
}

} // namespace

void TopLimit::apply(StatementText &s)
{
    for (int k = 2; k < s.size(); ++k) {
        if (s.isWord(k, u"OFFSET") && s.kindAt(k - 1) != TokenKind::Comma)
            offsetFetch(s, k);
    }
    for (int k = 1; k < s.size(); ++k) {
        if (!s.isKeyword(k, Keyword::Top))
            continue;
        const int select = ownerSelect(s, k);
        if (select < 0)
            continue;
        QString count;
        int last = k + 1;
        if (s.kindAt(k + 1) == TokenKind::Number) {
            count = s.textAt(k + 1).toString();
        } else if (s.kindAt(k + 1) == TokenKind::Open && s.match(k + 1) > k + 2) {
            last = s.match(k + 1);
            // a subquery keeps its own parentheses inside kq_top's
            count = s.isKeyword(k + 2, Keyword::Select)
                ? u'(' + s.take(k + 2, last - 1) + u')'
                : s.take(k + 2, last - 1);
        } else {
            continue;
        }
        bool noLimit = false;
        if (s.isKeyword(last + 1, Keyword::Percent)) {
            bool ok = false;
            if (count.trimmed().toDouble(&ok) != 100.0 || !ok)
                continue;
            noLimit = true;
            ++last;
        }
        if (s.isKeyword(last + 1, Keyword::With) && s.isKeyword(last + 2, Keyword::Ties))
            continue;
        s.drop(k, last);
        if (noLimit)
            continue;
        // a count not written as digits may be negative, which SQL Server refuses (1014)
        bool digits = !count.isEmpty();
        for (QChar c : count)
            digits = digits && c.isDigit();
        if (!digits)
            count = QStringLiteral("kq_top(") + count + u')';
        bool compound = false;
        const int end = endOfSelect(s, select, compound);
        if (compound) {
            s.prepend(select, QStringLiteral("SELECT * FROM ("));
            s.append(end, QStringLiteral(" LIMIT ") + count + u')');
        } else {
            s.append(end, QStringLiteral(" LIMIT ") + count);
        }
    }
}

} // namespace ado::rewrite
