#include "platform/ado/sqlite/rewrite/tabledefinition.h"

#include "platform/ado/sqlite/rewrite/collation.h"
#include "platform/ado/sqlite/rewrite/texttype.h"

#include <QStringList>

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

QString quoted(QStringView name)
{
    return u'"' + name.toString().replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// A column of a text or binary type with its length written: the length, else 0.
int declaredLength(const StatementText &s, const Segment &part, bool *fixed)
{
    const int type = part.first + 1;
    const int size = type + 1;
    if (size + 2 > part.last + 1 || s.kindAt(size) != TokenKind::Open || s.match(size) != size + 2
        || s.kindAt(size + 1) != TokenKind::Number)
        return 0;
    static const QStringView sized[] = {u"CHAR", u"NCHAR", u"CHARACTER", u"VARCHAR",
                                        u"NVARCHAR", u"BINARY", u"VARBINARY"};
    const QStringView name = s.bareNameAt(type);
    for (QStringView t : sized) {
        if (name.compare(t, Qt::CaseInsensitive) == 0) {
            *fixed = t == u"CHAR" || t == u"NCHAR" || t == u"CHARACTER";
            return s.textAt(size + 1).toInt();
        }
    }
    return 0;
}

// What the database's own tables get when they are made: the length check (a text longer
// than its column is refused, nothing stored), and CHAR(n) values kept padded to n, as SQL
// Server stores them, by triggers after each write.
QStringList lengthChecks(StatementText &s, const std::vector<Segment> &parts, int open,
                         int close)
{
    QStringList sizes, columns, padded;
    for (const Segment &part : parts) {
        if (isTableConstraint(s, part) || part.last <= part.first)
            continue;
        bool fixed = false;
        const int length = declaredLength(s, part, &fixed);
        if (length <= 0)
            continue;
        const QString column = quoted(s.bareNameAt(part.first));
        sizes << QString::number(length);
        columns << column;
        if (fixed) {
            padded << QStringLiteral("%1 = %2(%1, %3)")
                          .arg(column, QLatin1String(kPadFunction)).arg(length);
        }
    }
    if (columns.isEmpty())
        return {};
    s.prepend(close, QStringLiteral(", CONSTRAINT %1 CHECK (%2('%3', %4))")
                         .arg(QLatin1String(kLengthCheckName), QLatin1String(kFitsFunction),
                              sizes.join(u' '), columns.join(QStringLiteral(", "))));
    if (padded.isEmpty())
        return {};
    const QStringView name = s.bareNameAt(open - 1);
    const QString table = quoted(name);
    const QString update = QStringLiteral("BEGIN UPDATE %1 SET %2 WHERE rowid = NEW.rowid; END")
                               .arg(table, padded.join(QStringLiteral(", ")));
    return {QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 %3")
                .arg(quoted(QString(QStringLiteral("kq_pad_") + name)), table, update),
            QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 %3")
                .arg(quoted(QString(QStringLiteral("kq_padu_") + name)), table, update)};
}

QStringList createTable(StatementText &s)
{
    const int open = s.endOfName(2);
    const int close = s.match(open);
    if (s.kindAt(open) != TokenKind::Open || close < 0)
        return {};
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
    return lengthChecks(s, parts, open, close);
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

QStringList TableDefinition::apply(StatementText &s)
{
    const Keyword first = s.keywordAt(0);
    if ((first != Keyword::Create && first != Keyword::Alter) || !s.isKeyword(1, Keyword::Table))
        return {};
    dropStorageWords(s);
    if (first == Keyword::Create)
        return createTable(s);
    addColumns(s);
    return {};
}

} // namespace ado::rewrite
