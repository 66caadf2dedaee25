#include "platform/ado/sqlite/rewrite/typedexpressions.h"

// What a value becomes in the column that stores it.

#include "platform/ado/sqlite/rewrite/typedexpressions_helpers.h"

namespace ado::rewrite {

// A date literal the rewrite writes in the stored form already holds a value of the type.
bool TypedExpressions::storedAsIs(int k, const SqlType &type) const
{
    if (!isStringLiteral(m_s, k))
        return false;
    QStringView literal = m_s.textAt(k);
    if (m_s.kindAt(k) == TokenKind::NString)
        literal = literal.sliced(1);
    if (literal.size() < 2 || !literal.endsWith(u'\''))
        return false;
    const QString date = DateLiteral::storedForm(literal.sliced(1, literal.size() - 2), true);
    if (date.isNull())
        return false;
    switch (type.kind) {
    case SqlType::DateTime:
        return date >= u"1753-01-01";
    case SqlType::SmallDateTime:
        return date.size() == 19 && date.endsWith(u":00") && date >= u"1900-01-01"
            && date <= u"2079-06-06 23:59:00";
    case SqlType::Date:
        return date.endsWith(u" 00:00:00");
    default:
        return false;
    }
}

// A value stored into a column of an exact, date, integer, bit or sized text type is
// converted to that type, as SQL Server converts it: an amount rounded to the scale (8115 on
// overflow), a date read in any form SQL Server reads and kept as the type keeps it (241 when
// it is no date, 242 out of range), a number cut to an integer (money rounded) and checked
// against its range, 'TRUE' and 'FALSE' a bit (245 for another text), a text cut of the blanks
// past the column's length.
void TypedExpressions::toColumn(int first, int last, const SqlType &type)
{
    if (first == last && m_s.isKeyword(first, Keyword::Null))
        return;
    if (first == last && type.isDate() && storedAsIs(first, type))
        return;
    if (type.kind == SqlType::Bit) {
        toBit(first, last);
        return;
    }
    if (type.isText()) {
        toSizedText(first, last, type);
        return;
    }
    const bool money = m_moneyOperands.count({first, last}) > 0;
    if (isWholeNumber(type) && !money) {
        // An integer column refuses a value past its range (8115, 220 for smallint and
        // tinyint); a number written within it needs no test.
        const int number = isOperator(m_s, first, u"-") || isOperator(m_s, first, u"+")
            ? first + 1 : first;
        bool ok = false;
        const qint64 v = m_s.textAt(number).toLongLong(&ok);
        const auto [low, high] = wholeRange(type);
        const qint64 value = isOperator(m_s, first, u"-") ? -v : v;
        if (number == last && m_s.kindAt(number) == TokenKind::Number && ok && value >= low
            && value <= high)
            return;
        if (first == last && m_s.kindAt(first) == TokenKind::String) {
            const QString converted = numberOfLiteral(m_s.textAt(first), type);
            if (!converted.isNull()) {
                m_s.replace(first, converted);  // '12' is 12, as SQL Server stores it
                m_literal[size_t(first)] = NumberContext;
                return;
            }
        }
    }
    const StoredValue stored
        = StoredValue::into(type, money ? SqlType::of(SqlType::Money) : SqlType());
    m_s.prepend(first, stored.before);
    m_s.append(last, stored.after);
}

void TypedExpressions::storedColumns(const QVector<ResultColumn> &columns)
{
    for (const ResultColumn &c : columns) {
        if (c.starColumns != 0) {
            m_insertStar = true;  // which column a value fills is told by position only
            return;
        }
    }
    for (qsizetype i = 0; i < columns.size() && size_t(i) < m_insertTargets.size(); ++i) {
        const ResultColumn &c = columns[i];
        const SqlType &target = m_insertTargets[size_t(i)];
        if (c.first < 0 || c.last < c.first || !StoredValue::convertsOnTheWay(target))
            continue;
        if (c.type.kind == SqlType::Money)
            m_moneyOperands.insert({c.first, c.last});
        m_stored.push_back(Stored{c.first, c.last, target});
    }
}

void TypedExpressions::toBit(int first, int last)
{
    QString literal;
    if (first == last && m_s.kindAt(first) == TokenKind::Number) {
        bool ok = false;
        const double v = m_s.textAt(first).toDouble(&ok);
        if (ok)
            literal = v != 0 ? QStringLiteral("1") : QStringLiteral("0");
    } else if (first == last && m_s.kindAt(first) == TokenKind::String) {
        const QStringView text = m_s.textAt(first);
        const QStringView content = text.sliced(1, text.size() - 2).trimmed();
        bool whole = false;
        const qint64 v = content.toLongLong(&whole);
        if (content.compare(u"TRUE", Qt::CaseInsensitive) == 0)
            literal = QStringLiteral("1");
        else if (content.compare(u"FALSE", Qt::CaseInsensitive) == 0)
            literal = QStringLiteral("0");
        else if (whole)
            literal = v != 0 ? QStringLiteral("1") : QStringLiteral("0");  // '1', '-1', '0'
    }
    if (!literal.isNull()) {
        if (m_s.textAt(first) != literal)
            m_s.replace(first, literal);
        m_literal[size_t(first)] = NumberContext;
        return;
    }
    const StoredValue stored = StoredValue::into(SqlType::of(SqlType::Bit));
    m_s.prepend(first, stored.before);
    m_s.append(last, stored.after);
}

// SQL Server cuts a text's blanks past the column's length (anything else past it is 8152,
// which the table's own check reports); a literal is cut here, any other value as it is stored.
void TypedExpressions::toSizedText(int first, int last, const SqlType &type)
{
    if (type.length <= 0)
        return;
    if (first == last && isStringLiteral(m_s, first)) {
        const QStringView text = m_s.textAt(first);
        const qsizetype open = m_s.kindAt(first) == TokenKind::NString ? 2 : 1;
        // the content's characters, a doubled apostrophe counting once
        qsizetype characters = 0;
        qsizetype cut = -1;
        for (qsizetype i = open; i + 1 < text.size(); ++i) {
            if (text[i] == u'\'' && i + 2 < text.size() && text[i + 1] == u'\'')
                ++i;
            if (++characters == type.length)
                cut = i + 1;
        }
        if (cut < 0 || characters <= type.length)
            return;
        for (qsizetype i = cut; i + 1 < text.size(); ++i) {
            if (text[i] != u' ')
                return;  // not only blanks: the check refuses it
        }
        m_s.replace(first, text.first(cut).toString() + u'\'');
        return;
    }
    if (first == last && (m_s.kindAt(first) == TokenKind::Number
                          || m_s.isKeyword(first, Keyword::Null)))
        return;
    const StoredValue stored = StoredValue::into(type);
    m_s.prepend(first, stored.before);
    m_s.append(last, stored.after);
}

// UPDATE T SET a = ..., T.b = ...: the "=" after a name standing first in a SET item.
bool TypedExpressions::isAssignment(const Operand &left, int op) const
{
    if (!m_s.isKeyword(0, Keyword::Update) || m_s.textAt(op) != u"=" || !left.valid())
        return false;
    const TokenKind before = m_s.kindAt(left.first - 1);
    if (!m_s.isKeyword(left.first - 1, Keyword::Set) && before != TokenKind::Comma)
        return false;
    for (int k = left.first; k <= left.last; ++k) {
        const TokenKind kind = m_s.kindAt(k);
        if (kind != TokenKind::Word && kind != TokenKind::QuotedName && kind != TokenKind::Dot)
            return false;
    }
    return true;
}

int TypedExpressions::insertValues()
{
    // INSERT [INTO] T [(a, b)] VALUES (...), (...): each literal is read by its column's type.
    if (!m_s.isKeyword(0, Keyword::Insert))
        return 0;
    int k = m_s.isKeyword(1, Keyword::Into) ? 2 : 1;
    const int nameEnd = m_s.endOfName(k);
    if (nameEnd == k)
        return 0;
    const Schema::Table *table = m_scope.tableNamed(m_s.bareNameAt(nameEnd - 1));
    std::vector<SqlType> targets;
    k = nameEnd;
    if (m_s.kindAt(k) == TokenKind::Open && m_s.match(k) > k) {
        for (int j = k + 1; j < m_s.match(k); ++j) {
            if (m_s.kindAt(j) == TokenKind::Word || m_s.kindAt(j) == TokenKind::QuotedName)
                targets.push_back(table ? Schema::columnType(*table, m_s.bareNameAt(j))
                                        : SqlType());
        }
        k = m_s.match(k) + 1;
    } else if (table) {
        // SQL Server takes the values for the columns other than the identity, in order:
        // SQLite is told which ones they are
        QString names;
        for (const Schema::Column &c : *table) {
            if (c.identity)
                continue;
            targets.push_back(c.type);
            names += (names.isEmpty() ? QStringLiteral(" (") : QStringLiteral(", "))
                + quotedName(c.name);
        }
        if (int(targets.size()) < table->size() && !names.isEmpty()
            && (m_s.isKeyword(k, Keyword::Values) || m_s.isKeyword(k, Keyword::Select)))
            m_s.append(nameEnd - 1, names + u')');
    }
    const int rest = k;
    if (m_s.isKeyword(k, Keyword::Select)) {
        // INSERT ... SELECT: the SELECT's columns are stored as VALUES are
        m_insertSelect = k;
        m_insertTargets = std::move(targets);
    }
    if (!m_s.isKeyword(k, Keyword::Values))
        return rest;
    m_values = k;
    ++k;
    while (m_s.kindAt(k) == TokenKind::Open && m_s.match(k) > k) {
        const int close = m_s.match(k);
        size_t item = 0;
        int itemStart = k + 1;
        for (int j = k + 1; j <= close; ++j) {
            if (m_s.kindAt(j) == TokenKind::Open && m_s.match(j) > j) {
                j = m_s.match(j);
                continue;
            }
            if (m_s.kindAt(j) != TokenKind::Comma && j != close)
                continue;
            const SqlType t = item < targets.size() ? targets[item] : SqlType();
            if (StoredValue::convertsOnTheWay(t) && j - 1 >= itemStart)
                m_stored.push_back(Stored{itemStart, j - 1, t});
            if (j - 1 == itemStart && isStringLiteral(m_s, itemStart)) {
                m_literal[size_t(itemStart)] = t.isDate() ? DateContext
                    : t.known() ? TextContext : UnknownContext;
            }
            ++item;
            itemStart = j + 1;
        }
        k = close + 1;
        if (m_s.kindAt(k) != TokenKind::Comma)
            break;
        ++k;
    }
    return rest;
}

} // namespace ado::rewrite
