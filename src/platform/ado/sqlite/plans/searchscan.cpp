#include "platform/ado/sqlite/plans/searchscan.h"

#include "platform/ado/sqlite/rewrite/statementtext.h"

#include <QHash>

namespace ado::sqlite {

namespace {

using rewrite::Keyword;
using rewrite::StatementText;
using rewrite::TokenKind;

// Whether the condition ends at k: the statement, its parentheses or its clause ends there.
bool endsCondition(const StatementText &s, int k)
{
    return k >= s.size() || s.kindAt(k) == TokenKind::Close || s.kindAt(k) == TokenKind::Semicolon
        || s.isKeyword(k, Keyword::Order) || s.isKeyword(k, Keyword::Group)
        || s.isKeyword(k, Keyword::Union) || s.isWord(k, u"LIMIT");
}

// The last position of "table [[AS] alias]" when the table at k is read with only the search
// at `groups` as its condition; -1 otherwise.
int searchedTable(const StatementText &s, int k, const QList<int> &groups)
{
    int last = k;
    if (s.isKeyword(last + 1, Keyword::As) && s.isName(last + 2))
        last += 2;
    else if (s.isName(last + 1))
        last += 1;
    const int open = last + 2;
    if (!s.isKeyword(last + 1, Keyword::Where) || !groups.contains(open)
        || !endsCondition(s, s.match(open) + 1))
        return -1;
    return last;
}

} // namespace

bool SearchScan::readWholeTables(StatementText &s, const QList<int> &groups)
{
    if (groups.isEmpty())
        return false;
    // Per table (its name in capitals): where each searched read ends; a table also read
    // another way is marked with -1.
    QHash<QString, QList<int>> reads;
    for (int k = 0; k + 1 < s.size(); ++k) {
        if (!(s.isKeyword(k, Keyword::From) || s.isKeyword(k, Keyword::Join))
            || !s.isName(k + 1))
            continue;
        QString table = s.bareNameAt(k + 1).toString().toUpper();
        int end = s.kindAt(k + 2) == TokenKind::Dot ? -1 : searchedTable(s, k + 1, groups);
        if (s.kindAt(k + 2) == TokenKind::Dot)
            table = s.bareNameAt(s.endOfName(k + 1) - 1).toString().toUpper();
        reads[table] << end;
    }
    bool changed = false;
    for (auto it = reads.cbegin(); it != reads.cend(); ++it) {
        if (it.value().contains(-1))
            continue;
        for (const int last : it.value())
            s.append(last, QStringLiteral(" NOT INDEXED"));
        changed = true;
    }
    return changed;
}

} // namespace ado::sqlite
