#include "platform/ado/sqlite/rewrite/updatefrom.h"

#include <QStringList>

namespace ado::rewrite {

namespace {

int atDepthZero(const StatementText &s, int from, Keyword keyword)
{
    for (int k = from; k < s.size(); ++k) {
        if (s.kindAt(k) == TokenKind::Open && s.match(k) > k)
            k = s.match(k);
        else if (s.isKeyword(k, keyword))
            return k;
    }
    return -1;
}

bool isJoinWord(const StatementText &s, int k)
{
    const Keyword w = s.keywordAt(k);
    return w == Keyword::Join || w == Keyword::Inner || w == Keyword::Left
        || w == Keyword::Right || w == Keyword::Full || w == Keyword::Cross
        || w == Keyword::Outer;
}

// A LEFT join among the sources of FROM, from position k on.
bool hasLeftJoin(const StatementText &s, int k)
{
    for (; k < s.size() && !s.isKeyword(k, Keyword::Where); ++k) {
        if (s.kindAt(k) == TokenKind::Open && s.match(k) > k)
            k = s.match(k);
        else if (s.isKeyword(k, Keyword::Left))
            return true;
    }
    return false;
}

// SQLite joins the updated table to FROM as an inner join: a row without a match in a LEFT
// join would be left alone. So the joins move into subqueries correlated with the updated row
// (which stands first, as the left side): one gives the new values, NULLs where nothing
// matched, and one tells whether the row is updated at all.
//   UPDATE T AS a SET (c1, c2) = (SELECT e1, e2 FROM (SELECT 1) AS kq_one <joins> [WHERE w]
//   LIMIT 1) WHERE EXISTS (SELECT 1 FROM (SELECT 1) AS kq_one <joins> [WHERE w])
void keepUnmatchedRows(StatementText &s, int set, int from, int joins)
{
    QStringList columns;
    QStringList values;
    int itemStart = set + 1;
    for (int k = set + 1; k <= from; ++k) {
        if (s.kindAt(k) == TokenKind::Open && s.match(k) > k) {
            k = s.match(k);
            continue;
        }
        if (s.kindAt(k) != TokenKind::Comma && k != from)
            continue;
        int equals = itemStart;
        while (equals < k && !(s.kindAt(equals) == TokenKind::Operator
                               && s.textAt(equals) == u"="))
            ++equals;
        if (equals > itemStart && equals + 1 < k) {
            columns << s.take(itemStart, equals - 1);
            values << s.take(equals + 1, k - 1);
        }
        itemStart = k + 1;
    }
    const int where = atDepthZero(s, joins, Keyword::Where);
    const int last = s.size() - 1;
    const QString joined = s.take(joins, where >= 0 ? where - 1 : last);
    const QString filter = where >= 0 ? QStringLiteral(" WHERE ") + s.take(where + 1, last)
                                      : QString();
    s.take(set + 1, last);
    const QString sources = QStringLiteral(" FROM (SELECT 1) AS kq_one ") + joined + filter;
    s.append(set, QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                      + QStringLiteral(") = (SELECT ") + values.join(QStringLiteral(", "))
                      + sources + QStringLiteral(" LIMIT 1) WHERE EXISTS (SELECT 1") + sources
                      + u')');
}

} // namespace

void UpdateFrom::apply(StatementText &s)
{
    const int targetEnd = s.endOfName(1);
    if (targetEnd == 1 || !s.isKeyword(targetEnd, Keyword::Set))
        return;
    const QStringView target = s.bareNameAt(targetEnd - 1);
    const int from = atDepthZero(s, targetEnd, Keyword::From);
    if (from < 0)
        return;
    // SET a.col = ...: SQLite names the assigned columns bare.
    for (int k = targetEnd + 1; k < from; ++k) {
        if (s.kindAt(k) == TokenKind::Open && s.match(k) > k) {
            k = s.match(k);
            continue;
        }
        const bool itemStart = k == targetEnd + 1 || s.kindAt(k - 1) == TokenKind::Comma;
        if (itemStart && s.kindAt(k + 1) == TokenKind::Dot
            && s.bareNameAt(k).compare(target, Qt::CaseInsensitive) == 0)
            s.dropTight(k, k + 1);
    }
    // The first source of FROM is the updated table?
    const int sourceEnd = s.endOfName(from + 1);
    if (sourceEnd == from + 1)
        return;
    const QStringView table = s.bareNameAt(sourceEnd - 1);
    int after = sourceEnd;
    const auto skipHints = [&s](int k) {
        while (k < s.size() && s.dropped(k))
            ++k;  // WITH (NOLOCK): already gone
        return k;
    };
    after = skipHints(after);
    if (s.isKeyword(after, Keyword::As))
        ++after;
    QStringView alias;
    if ((s.kindAt(after) == TokenKind::Word && s.keywordAt(after) == Keyword::None)
        || s.kindAt(after) == TokenKind::QuotedName) {
        alias = s.bareNameAt(after);
        ++after;
    }
    after = skipHints(after);
    const bool isTarget = target.compare(alias.isEmpty() ? table : alias, Qt::CaseInsensitive)
            == 0
        || target.compare(table, Qt::CaseInsensitive) == 0;
    if (!isTarget)
        return;
    // UPDATE T AS a
    if (!alias.isEmpty() || target.compare(table, Qt::CaseInsensitive) != 0) {
        s.replace(targetEnd - 1, table.toString()
                                     + (alias.isEmpty() ? QString()
                                                        : QStringLiteral(" AS ")
                                                              + alias.toString()));
        if (targetEnd - 1 > 1)
            s.dropTight(1, targetEnd - 2);
    }
    if (s.kindAt(after) == TokenKind::Comma) {
        s.drop(from + 1, after);
        return;
    }
    if (!isJoinWord(s, after)) {
        s.drop(from, after - 1);  // FROM T alone
        return;
    }
    if (hasLeftJoin(s, after)) {
        keepUnmatchedRows(s, targetEnd, from, after);
        return;
    }
    int join = after;
    while (!s.isKeyword(join, Keyword::Join) && join < s.size())
        ++join;
    s.drop(from + 1, join);
    const int on = atDepthZero(s, join, Keyword::On);
    if (on < 0)
        return;
    int condEnd = on + 1;
    for (; condEnd < s.size(); ++condEnd) {
        if (s.kindAt(condEnd) == TokenKind::Open && s.match(condEnd) > condEnd)
            condEnd = s.match(condEnd);
        else if (isJoinWord(s, condEnd) || s.isKeyword(condEnd, Keyword::Where))
            break;
    }
    // The condition moves with the rewrites already made on it.
    const QString condition = s.take(on + 1, condEnd - 1);
    s.drop(on, on);
    const int where = atDepthZero(s, condEnd, Keyword::Where);
    if (where >= 0) {
        s.append(where, QStringLiteral(" (") + condition + QStringLiteral(") AND ("));
        s.append(s.size() - 1, QStringLiteral(")"));
    } else {
        s.append(s.size() - 1, QStringLiteral(" WHERE ") + condition);
    }
}

} // namespace ado::rewrite
