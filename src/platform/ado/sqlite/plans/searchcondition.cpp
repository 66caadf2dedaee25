#include "platform/ado/sqlite/plans/searchcondition.h"

#include "platform/ado/sqlite/rewrite/statementtext.h"

namespace ado::sqlite {

namespace {

using rewrite::Keyword;
using rewrite::StatementText;
using rewrite::TokenKind;

// One test of the group:
//   kq_convert('NVARCHAR', <name>, NULL, '<type>') LIKE '<pattern>'
// starting at k; its parts, and the position after it.
struct Test
{
    QString name;
    QString type;
    QString pattern;
    int end = -1;
};

bool readTest(const StatementText &s, int k, Test *test)
{
    if (!s.isWord(k, u"KQ_CONVERT") || s.kindAt(k + 1) != TokenKind::Open
        || s.kindAt(k + 2) != TokenKind::String || s.textAt(k + 2) != u"'NVARCHAR'"
        || s.kindAt(k + 3) != TokenKind::Comma)
        return false;
    const int name = k + 4;
    if (!s.isName(name))
        return false;
    const int after = s.endOfName(name);
    if (s.kindAt(after) != TokenKind::Comma || !s.isKeyword(after + 1, Keyword::Null)
        || s.kindAt(after + 2) != TokenKind::Comma || s.kindAt(after + 3) != TokenKind::String
        || s.kindAt(after + 4) != TokenKind::Close || s.match(after + 4) != k + 1
        || !s.isKeyword(after + 5, Keyword::Like) || s.kindAt(after + 6) != TokenKind::String)
        return false;
    test->name = s.sourceBetween(name, after - 1).toString();
    test->type = s.textAt(after + 3).toString();
    test->pattern = s.textAt(after + 6).toString();
    test->end = after + 7;
    return true;
}

// The group inside the parentheses at open as one call, or empty.
QString fusedGroup(const StatementText &s, int open)
{
    const int close = s.match(open);
    QString arguments;
    QString pattern;
    for (int k = open + 1;;) {
        Test test;
        if (!readTest(s, k, &test) || (!pattern.isEmpty() && test.pattern != pattern))
            return QString();
        pattern = test.pattern;
        arguments += QStringLiteral(", ") + test.name + QStringLiteral(", ") + test.type;
        if (test.end == close)
            break;
        if (!s.isKeyword(test.end, Keyword::Or))
            return QString();
        k = test.end + 1;
    }
    return QStringLiteral("kq_likeany(") + pattern + arguments + u')';
}

} // namespace

QList<int> SearchCondition::fuse(StatementText &s)
{
    QList<int> groups;
    for (int k = 0; k < s.size(); ++k) {
        if (s.kindAt(k) != TokenKind::Open || s.match(k) <= k + 1)
            continue;
        const QString call = fusedGroup(s, k);
        if (call.isEmpty())
            continue;
        const int close = s.match(k);
        s.replace(k + 1, call);
        s.drop(k + 2, close - 1);
        groups << k;
        k = close;
    }
    return groups;
}

} // namespace ado::sqlite
