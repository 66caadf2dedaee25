#include "platform/ado/sqlite/plans/searchcondition.h"

#include "platform/ado/sqlite/rewrite/findings.h"
#include "platform/ado/sqlite/rewrite/statementtext.h"

#include <QHash>

namespace ado::sqlite {

namespace {

using rewrite::Findings;
using rewrite::Keyword;
using rewrite::StatementText;
using rewrite::TokenKind;

// The name of a test as the statement writes it, without what its conversion added after it;
// empty when something else was written there.
QString nameOf(const StatementText &s, const Findings::SearchTest &test)
{
    const QString written = s.rendered(test.nameFirst, test.nameLast);
    return written.endsWith(test.typeSuffix) ? written.chopped(test.typeSuffix.size()) : QString();
}

// The group inside the parentheses at open as one call, or empty.
QString fusedGroup(const StatementText &s, int open,
                   const QHash<int, const Findings::SearchTest *> &tests)
{
    const int close = s.match(open);
    QString arguments;
    QString pattern;
    for (int k = open + 1;;) {
        const Findings::SearchTest *test = tests.value(k);
        if (!test)
            return QString();
        const QString name = nameOf(s, *test);
        const QString written = s.rendered(test->last, test->last);
        if (name.isEmpty() || (!pattern.isEmpty() && written != pattern))
            return QString();
        pattern = written;
        arguments += QStringLiteral(", ") + name + QStringLiteral(", '") + test->type + u'\'';
        const int end = test->last + 1;
        if (end == close)
            break;
        if (!s.isKeyword(end, Keyword::Or))
            return QString();
        k = end + 1;
    }
    return QStringLiteral("kq_likeany(") + pattern + arguments + u')';
}

} // namespace

QList<int> SearchCondition::fuse(StatementText &s, const Findings &found)
{
    QList<int> groups;
    if (found.searchTests.empty())
        return groups;
    QHash<int, const Findings::SearchTest *> tests;
    for (const Findings::SearchTest &test : found.searchTests)
        tests.insert(test.first, &test);
    for (int k = 0; k < s.size(); ++k) {
        if (s.kindAt(k) != TokenKind::Open || s.dropped(k) || !tests.contains(k + 1)
            || s.match(k) <= k + 1)
            continue;
        const QString call = fusedGroup(s, k, tests);
        if (call.isEmpty())
            continue;
        const int close = s.match(k);
        s.replaceRange(k + 1, close - 1, call);
        groups << k;
        k = close;
    }
    return groups;
}

} // namespace ado::sqlite
