// How the type pass makes SQLite compare as SQL Server does where the operands' types decide
// it: the collation of computed texts, a date meeting a text, integer results at their limits.
#include "platform/ado/sqlite/rewrite/typedexpressions.h"

#include "platform/ado/sqlite/rewrite/collation.h"
#include "platform/ado/sqlite/rewrite/dateliteral.h"

#include <QStringList>

#include <algorithm>

namespace ado::rewrite {

namespace {

bool isLiteral(const StatementText &s, int first, int last)
{
    return first == last
        && (s.kindAt(first) == TokenKind::String || s.kindAt(first) == TokenKind::NString);
}

} // namespace

// SQLite gives a function's result, a join of texts or a CASE no collation (a column has the
// one it was declared with), so GROUP BY, DISTINCT, UNION, ORDER BY, PARTITION BY, MIN and a
// comparison would treat 'Ana' and 'ANA  ' as two values, where SQL Server's collation makes
// them one.
void TypedExpressions::collateComputed(const Operand &o)
{
    if (!o.valid() || !o.type.isText() || isColumn(o) || isLiteral(m_s, o.first, o.last)
        || m_s.textAt(o.first).startsWith(u'@') || m_s.isKeyword(o.first - 1, Keyword::In)
        || m_s.isKeyword(o.first - 1, Keyword::Escape))
        return;  // IN (SELECT ...) compares by the tested value's collation
    // the rows of VALUES (...), (...) are no expressions
    if (m_values >= 0 && o.first > m_values && m_s.kindAt(o.first) == TokenKind::Open
        && (o.first == m_values + 1 || m_s.kindAt(o.first - 1) == TokenKind::Comma))
        return;
    // a subquery stands in FROM, after EXISTS or IN as well: its own column names it
    if (m_s.kindAt(o.first) == TokenKind::Open && m_s.isKeyword(o.first + 1, Keyword::Select))
        return;
    // (x) where x names it already
    if (m_s.kindAt(o.first) == TokenKind::Open && m_collated.count({o.first + 1, o.last - 1}))
        return;
    collate(o);
}

void TypedExpressions::settle(const Operand &o)
{
    if (o.valid())
        m_collated.insert({o.first, o.last});
}

bool TypedExpressions::comparedAfter(const Operand &o) const
{
    int k = o.last + 1;
    if (Collation::isComparison(m_s, k))
        return true;
    if (m_s.isKeyword(k, Keyword::Not))
        ++k;
    if (m_s.isKeyword(k, Keyword::Between) || m_s.isKeyword(k, Keyword::Like))
        return true;
    // IN (SELECT ...) compares by the tested value's collation alone: it keeps its own
    return m_s.isKeyword(k, Keyword::In) && m_s.kindAt(k + 1) == TokenKind::Open
        && !m_s.isKeyword(k + 2, Keyword::Select);
}

void TypedExpressions::collateResultColumns(int select, int end,
                                            const QVector<ResultColumn> &columns)
{
    const bool setMember = m_s.isKeyword(select - 1, Keyword::Union)
        || m_s.isKeyword(select - 1, Keyword::Except) || m_s.isKeyword(select - 1, Keyword::Intersect)
        || (m_s.isKeyword(select - 1, Keyword::All) && m_s.isKeyword(select - 2, Keyword::Union));
    bool all = m_s.isKeyword(select + 1, Keyword::Distinct) || setMember
        || m_s.kindAt(select - 1) == TokenKind::Open;
    // what follows the list at the SELECT's own level: a set operator, an ORDER BY
    QStringList orderNames;
    std::vector<qsizetype> orderPositions;
    bool ordering = false;
    bool itemStart = false;
    for (int j = end; j < m_s.size() && !all; ++j) {
        const TokenKind kind = m_s.kindAt(j);
        if (kind == TokenKind::Open && m_s.match(j) > j) {
            j = m_s.match(j);
            itemStart = false;
            continue;
        }
        if (kind == TokenKind::Close || kind == TokenKind::Semicolon)
            break;
        all = m_s.isKeyword(j, Keyword::Union) || m_s.isKeyword(j, Keyword::Except)
            || m_s.isKeyword(j, Keyword::Intersect);
        if (m_s.isKeyword(j, Keyword::Order) && m_s.isKeyword(j + 1, Keyword::By)) {
            ordering = true;
            itemStart = true;
            ++j;
            continue;
        }
        if (ordering && kind == TokenKind::Comma) {
            itemStart = true;
            continue;
        }
        if (ordering && itemStart) {
            const int after = j + 1;
            const bool alone = after >= m_s.size() || m_s.kindAt(after) == TokenKind::Comma
                || m_s.kindAt(after) == TokenKind::Close || m_s.kindAt(after) == TokenKind::Semicolon
                || m_s.isKeyword(after, Keyword::Asc) || m_s.isKeyword(after, Keyword::Desc);
            if (alone && kind == TokenKind::Number)
                orderPositions.push_back(m_s.textAt(j).toLongLong());
            else if (alone && (kind == TokenKind::Word || kind == TokenKind::QuotedName))
                orderNames.append(m_s.bareNameAt(j).toString());
        }
        itemStart = false;
    }
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const ResultColumn &c = columns[i];
        const bool ordered = std::find(orderPositions.begin(), orderPositions.end(), i + 1)
                != orderPositions.end()
            || (!c.name.isEmpty() && orderNames.contains(c.name, Qt::CaseInsensitive));
        if ((all || ordered) && c.first >= 0 && c.last >= c.first)
            collateComputed(Operand{c.first, c.last, c.type});
    }
}

// A date meeting a text: SQL Server converts the text to the date's type, and stops when it
// reads as no date (241) or as one out of the type's range (242) where SQLite would compare
// two texts and find nothing. A literal the rewrite writes in the stored form needs nothing.
void TypedExpressions::dateMeetsText(const Operand &date, const Operand &text)
{
    settle(text);
    const bool literal = isLiteral(m_s, text.first, text.last);
    if (literal && date.type.kind != SqlType::SmallDateTime && storedAsIs(text.first, date.type))
        return;
    convertText(text, date.type);
    if (!literal)
        return;
    QStringView content = m_s.textAt(text.first);
    if (m_s.kindAt(text.first) == TokenKind::NString)
        content = content.sliced(1);
    if (content.size() >= 2 && DateLiteral::storedForm(content.sliced(1, content.size() - 2), true)
                                   .isNull())
        m_literal[size_t(text.first)] = ConvertedContext;  // no date: the conversion says so
}

// SQLite counts in 64 bits: int's lowest value divided by -1, negated or made positive by ABS
// is no int any more (8115 on SQL Server); bigint's leaves SQLite's integers as a double, which
// kq_whole refuses too.
void TypedExpressions::checkWhole(int first, int last, const SqlType &type)
{
    const bool narrow = type.kind == SqlType::Integer && (type.length == 3 || type.length == 5);
    if (!(type.kind == SqlType::Integer || type.kind == SqlType::BigInt) || narrow)
        return;
    m_s.prepend(first, QStringLiteral("kq_whole("));
    m_s.append(last, QStringLiteral(", '%1')").arg(type.name()));
}

} // namespace ado::rewrite
