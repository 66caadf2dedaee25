#include "platform/ado/rewrite/tabledefinition.h"

#include "platform/ado/rewrite/collation.h"
#include "platform/ado/rewrite/texttype.h"

#include <vector>

namespace ado::rewrite {

namespace {

struct Segment
{
    int first;
    int last;
};

// The comma-separated parts strictly between open and close: a parenthesis and its partner,
// or the word before a clause and the end of the statement.
std::vector<Segment> segments(const StatementText &s, int open, int close)
{
    std::vector<Segment> parts;
    int first = open + 1;
    for (int k = open + 1; k < close; ++k) {
        if (s.kindAt(k) == TokenKind::Open && s.match(k) > k)
            k = s.match(k);
        else if (s.kindAt(k) == TokenKind::Comma) {
            parts.push_back({first, k - 1});
            first = k + 1;
        }
    }
    if (first < close)
        parts.push_back({first, close - 1});
    return parts;
}

bool isMaxSize(const StatementText &s, int k)
{
    return s.kindAt(k) == TokenKind::Open && s.match(k) == k + 2 && s.isWord(k + 1, u"MAX");
}

void dropStorageWords(StatementText &s)
{
    for (int k = 2; k < s.size(); ++k) {
        if (s.isKeyword(k, Keyword::Clustered) || s.isKeyword(k, Keyword::Nonclustered)) {
            s.drop(k, k);
        } else if (isMaxSize(s, k)
                   && (s.kindAt(k - 1) == TokenKind::Word
                       || s.kindAt(k - 1) == TokenKind::QuotedName)) {
            s.drop(k, k + 2);
        }
    }
}

bool isTableConstraint(const StatementText &s, const Segment &part)
{
    int k = part.first;
    if (s.isKeyword(k, Keyword::Constraint))
        k += 2;
    const Keyword keyword = s.keywordAt(k);
    return keyword == Keyword::Primary || keyword == Keyword::Unique
        || keyword == Keyword::Foreign || keyword == Keyword::Check || keyword == Keyword::Index;
}

// Column definition with IDENTITY: the column name, or an empty view.
QStringView identityColumn(StatementText &s, const Segment &part)
{
    int identity = -1;
    for (int k = part.first + 2; k <= part.last; ++k) {
        if (s.isKeyword(k, Keyword::Identity)) {
            identity = k;
            break;
        }
    }
    if (identity < 0)
        return {};
    int identityEnd = identity;
    if (s.kindAt(identity + 1) == TokenKind::Open && s.match(identity + 1) > identity)
        identityEnd = s.match(identity + 1);
    const int type = part.first + 1;
    int typeEnd = type;
    if (s.kindAt(type + 1) == TokenKind::Open && s.match(type + 1) > type)
        typeEnd = s.match(type + 1);
    s.replace(type, QStringLiteral("INTEGER"));
    if (typeEnd > type)
        s.drop(type + 1, typeEnd);
    s.replace(identity, QStringLiteral("PRIMARY KEY AUTOINCREMENT"));
    if (identityEnd > identity)
        s.drop(identity + 1, identityEnd);
    for (int k = part.first + 2; k < part.last; ++k) {
        if (k != identity && s.isKeyword(k, Keyword::Primary) && s.isKeyword(k + 1, Keyword::Key))
            s.drop(s.isKeyword(k - 2, Keyword::Constraint) ? k - 2 : k, k + 1);
    }
    return s.bareNameAt(part.first);
}

// A text column compares as the database's collation makes SQL Server compare it: the
// engine's collation goes after its type and size, unless the column names one already.
void textColumn(StatementText &s, const Segment &part)
{
    const int type = part.first + 1;
    if (type > part.last || !isTextType(s.bareNameAt(type)))
        return;
    for (int k = type + 1; k <= part.last; ++k) {
        if (s.isKeyword(k, Keyword::Collate))
            return;
    }
    int end = type;
    const int size = type + 1;
    if (s.kindAt(size) == TokenKind::Open && s.match(size) > size && !isMaxSize(s, size))
        end = s.match(size);
    s.append(end, Collation::clause());
}

void tableConstraint(StatementText &s, const Segment &part, QStringView identity)
{
    int open = part.first;
    while (open <= part.last && s.kindAt(open) != TokenKind::Open)
        ++open;
    const int close = s.match(open);
    if (open > part.last || close < 0 || close > part.last)
        return;
    bool primary = false;
    bool unique = false;
    for (int j = part.first; j < open; ++j) {
        primary = primary || s.isKeyword(j, Keyword::Primary);
        unique = unique || s.isKeyword(j, Keyword::Unique);
    }
    const bool single = close == open + 2
        || (close == open + 3
            && (s.isKeyword(open + 2, Keyword::Asc) || s.isKeyword(open + 2, Keyword::Desc)));
    if (primary && single && !identity.isEmpty() && s.kindAt(part.first - 1) == TokenKind::Comma
        && s.bareNameAt(open + 1).compare(identity, Qt::CaseInsensitive) == 0) {
        s.drop(part.first - 1, part.last);  // the column holds the key already
        return;
    }
    if ((primary || unique) && close < part.last)
        s.drop(close + 1, part.last);  // WITH (PAD_INDEX = ...) ON [PRIMARY]
}

void createTable(StatementText &s)
{
    const int open = s.endOfName(2);
    const int close = s.match(open);
    if (s.kindAt(open) != TokenKind::Open || close < 0)
        return;
    const std::vector<Segment> parts = segments(s, open, close);
    QStringView identity;
    for (const Segment &part : parts) {
        if (!isTableConstraint(s, part) && part.last > part.first) {
            const QStringView column = identityColumn(s, part);
            if (!column.isEmpty())
                identity = column;
            textColumn(s, part);
        }
    }
    for (const Segment &part : parts) {
        if (isTableConstraint(s, part))
            tableConstraint(s, part, identity);
    }
    if (close + 1 < s.size())
        s.drop(close + 1, s.size() - 1);
}

// ALTER TABLE T ADD column definitions, separated by commas.
void addColumns(StatementText &s)
{
    int add = s.endOfName(2);
    if (!s.isKeyword(add, Keyword::Add))
        return;
    if (s.isKeyword(add + 1, Keyword::Column))
        ++add;
    for (const Segment &part : segments(s, add, s.size())) {
        if (!isTableConstraint(s, part) && part.last > part.first)
            textColumn(s, part);
    }
}

} // namespace

void TableDefinition::apply(StatementText &s)
{
    const Keyword first = s.keywordAt(0);
    if ((first != Keyword::Create && first != Keyword::Alter) || !s.isKeyword(1, Keyword::Table))
        return;
    dropStorageWords(s);
    if (first == Keyword::Create)
        createTable(s);
    else
        addColumns(s);
}

} // namespace ado::rewrite
