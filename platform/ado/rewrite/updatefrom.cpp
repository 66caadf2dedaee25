/*
 * Turns SQL Server's UPDATE with a FROM that repeats the updated table into SQLite's form, where
 * FROM lists only the other sources. UPDATE a SET a.x = b.y FROM T a INNER JOIN U b ON a.id = b.id
 * WHERE b.z = 1 becomes UPDATE T AS a SET x = b.y FROM U b WHERE (a.id = b.id) AND (b.z = 1).
 * Table hints must have been dropped before, as they are skipped by their dropped tokens.
 */
#include "platform/ado/rewrite/updatefrom.h"

namespace ado::rewrite {

namespace {

// Jumps over whole parentheses, so the FROM or WHERE of a subquery is not taken for the
// statement's own; -1 when there is none.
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
        // Commas inside a call, as in ISNULL(b.y, 0), must not pass for the start of the next
        // assignment.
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
    // Hints may stand before the alias or after it, hence the second skip below.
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
    // UPDATE may name its target by the alias or by the table itself.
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
        // A qualified target leaves only its last token, which now holds the new text; the
        // qualifiers before it go.
        if (targetEnd - 1 > 1)
            s.dropTight(1, targetEnd - 2);
    }
    // FROM T a, U b keeps FROM and loses everything up to the comma.
    if (s.kindAt(after) == TokenKind::Comma) {
        s.drop(from + 1, after);
        return;
    }
    if (!isJoinWord(s, after)) {
        s.drop(from, after - 1);  // FROM T alone
        return;
    }
    int join = after;
    while (!s.isKeyword(join, Keyword::Join) && join < s.size())
        ++join;
    // FROM stays and the first joined table becomes its first source; later joins follow it
    // unchanged.
    s.drop(from + 1, join);
    const int on = atDepthZero(s, join, Keyword::On);
    if (on < 0)
        return;
    // The condition ends before the next join or the WHERE outside parentheses.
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
        // Both sides get parentheses because AND binds tighter than OR: without them, WHERE p OR q
        // would let rows through on q alone, ignoring the join.
        s.append(where, QStringLiteral(" (") + condition + QStringLiteral(") AND ("));
        s.append(s.size() - 1, QStringLiteral(")"));
    } else {
        s.append(s.size() - 1, QStringLiteral(" WHERE ") + condition);
    }
}

} // namespace ado::rewrite
