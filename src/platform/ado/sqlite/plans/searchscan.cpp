#include "platform/ado/sqlite/plans/searchscan.h"

#include "platform/ado/sqlite/rewrite/statementtext.h"

#include <QHash>

namespace ado::sqlite {

namespace {

using rewrite::Keyword;
using rewrite::StatementText;
using rewrite::TokenKind;

// The next position after k that the statement still writes: the rewrite drops table hints
// and owner prefixes, which are read past here as SQLite would never see them.
int next(const StatementText &s, int k)
{
    do
        ++k;
    while (k < s.size() && s.dropped(k));
    return k;
}

// Whether the condition ends at k: the statement, its parentheses or its clause ends there.
bool endsCondition(const StatementText &s, int k)
{
    return k >= s.size() || s.kindAt(k) == TokenKind::Close || s.kindAt(k) == TokenKind::Semicolon
        || s.isKeyword(k, Keyword::Order) || s.isKeyword(k, Keyword::Group)
        || s.isKeyword(k, Keyword::Union);
}

// The last position of "table [[AS] alias]" when the table at k is read with only the search
// at `groups` as its condition; -1 otherwise.
int searchedTable(const StatementText &s, int k, const QList<int> &groups)
{
    int last = k;
    if (s.isKeyword(next(s, last), Keyword::As) && s.isName(next(s, next(s, last))))
        last = next(s, next(s, last));
    else if (s.isName(next(s, last)))
        last = next(s, last);
    const int where = next(s, last);
    const int open = next(s, where);
    if (!s.isKeyword(where, Keyword::Where) || !groups.contains(open)
        || !endsCondition(s, next(s, s.match(open))))
        return -1;
    return last;
}

} // namespace

void SearchScan::readWholeTables(StatementText &s, const QList<int> &groups)
{
    if (groups.isEmpty())
        return;
    // Per table (its name in capitals): where each searched read ends; a table also read
    // another way is marked with -1.
    QHash<QString, QList<int>> reads;
    for (int k = 0; k + 1 < s.size(); ++k) {
        const int name = next(s, k);
        if (s.dropped(k) || !(s.isKeyword(k, Keyword::From) || s.isKeyword(k, Keyword::Join))
            || !s.isName(name))
            continue;
        // a name left with a dot names a database or owner SQLite reads: read otherwise
        const bool dotted = s.kindAt(next(s, name)) == TokenKind::Dot;
        const int table = dotted ? s.endOfName(name) - 1 : name;
        reads[s.bareNameAt(table).toString().toUpper()]
            << (dotted ? -1 : searchedTable(s, name, groups));
    }
    for (auto it = reads.cbegin(); it != reads.cend(); ++it) {
        if (it.value().contains(-1))
            continue;
        for (const int last : it.value())
            s.append(last, QStringLiteral(" NOT INDEXED"));
    }
}

} // namespace ado::sqlite
