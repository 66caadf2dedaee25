#include "platform/ado/rewrite/typedexpressions.h"

#include "platform/ado/rewrite/collation.h"
#include "platform/ado/rewrite/dateliteral.h"
#include "platform/ado/rewrite/storedvalue.h"

#include <limits>

namespace ado::rewrite {

namespace {

bool isOperator(const StatementText &s, int k, QStringView op)
{
    return s.kindAt(k) == TokenKind::Operator && s.textAt(k) == op;
}

bool isStringLiteral(const StatementText &s, int k)
{
    return s.kindAt(k) == TokenKind::String || s.kindAt(k) == TokenKind::NString;
}

bool functionKeyword(Keyword keyword)
{
    switch (keyword) {
    case Keyword::Convert:
    case Keyword::Isnull:
    case Keyword::Left:
    case Keyword::Right:
    case Keyword::Dateadd:
    case Keyword::Datediff:
    case Keyword::Datename:
    case Keyword::Datepart:
    case Keyword::ScopeIdentity:
        return true;
    default:
        return false;
    }
}

bool oneOf(QStringView name, std::initializer_list<QStringView> names)
{
    for (QStringView n : names) {
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool endsSelectList(const StatementText &s, int k)
{
    switch (s.keywordAt(k)) {
    case Keyword::From:
    case Keyword::Into:
    case Keyword::Where:
    case Keyword::Group:
    case Keyword::Order:
    case Keyword::Having:
    case Keyword::Union:
    case Keyword::Except:
    case Keyword::Intersect:
    case Keyword::For:
        return true;
    default:
        return s.isWord(k, u"OPTION");
    }
}

// A column name as SQLite reads it: plain when it is a word, quoted otherwise.
QString quotedName(const QString &name)
{
    bool plain = !name.isEmpty() && !name.at(0).isDigit() && keywordOf(name) == Keyword::None;
    for (QChar c : name)
        plain = plain && (c.isLetterOrNumber() || c == u'_');
    if (plain)
        return name;
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

const SqlType kFloat = SqlType::of(SqlType::Float);
const SqlType kInteger = SqlType::of(SqlType::Integer, 10);
// @@IDENTITY and SCOPE_IDENTITY() are numeric(38,0), whatever the identity column's type
const SqlType kIdentity = SqlType::of(SqlType::Decimal, 38, 0);

// A type as the engine's conversion reads it: DEC is DECIMAL, DOUBLE PRECISION is FLOAT.
QString canonicalTypeName(const QString &name)
{
    if (name == u"DOUBLEPRECISION")
        return QStringLiteral("FLOAT");
    if (name == u"DEC" || name.startsWith(u"DEC("))
        return QStringLiteral("DECIMAL") + name.mid(3);
    return name;
}

// A number written with more significant digits than a double holds (15) that is no integer
// SQLite holds exactly.
bool beyondDouble(QStringView number)
{
    int digits = 0;
    bool point = false;
    for (QChar c : number) {
        if (c == u'.')
            point = true;
        else if (c.isDigit() && (digits > 0 || c != u'0'))
            ++digits;
    }
    return digits > (point ? 15 : 18);
}

// Whether ISNULL's replacement of type b must be converted to its value's type a: a text that
// may be longer than a text value, anything else of another type.
bool replacementConverts(const SqlType &a, const SqlType &b)
{
    if (!a.known() || !b.known() || a == b)
        return false;
    if (a.isText() && b.isText())
        return a.length >= 0 && (b.length < 0 || b.length > a.length);
    if (a.isWhole() && b.isWhole()) {
        // a replacement wider than the value's integer type must fit it (220, 8115)
        return a.kind == SqlType::Bit
            || (a.kind == SqlType::Integer && (b.kind == SqlType::BigInt || b.length > a.length));
    }
    return true;
}

bool isWholeNumber(const SqlType &t)
{
    return t.kind == SqlType::Integer || t.kind == SqlType::BigInt;
}

// The range of an integer type.
std::pair<qint64, qint64> wholeRange(const SqlType &t)
{
    if (t.kind == SqlType::BigInt)
        return {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    if (t.length == 3)
        return {0, 255};
    if (t.length == 5)
        return {-32768, 32767};
    return {-2147483648LL, 2147483647LL};
}

// A text literal as the number it reads as in type `to`, as SQL Server converts it (blanks
// around allowed, an empty text is 0 as an integer); a null QString when it reads as none, or
// when the conversion would change it (more places than the type keeps), which the engine's
// conversion then does or refuses.
QString numberOfLiteral(QStringView literal, const SqlType &to)
{
    if (literal.size() < 2 || !literal.startsWith(u'\'') || !literal.endsWith(u'\''))
        return QString();
    const QStringView t = literal.sliced(1, literal.size() - 2).trimmed();
    if (isWholeNumber(to)) {
        if (t.isEmpty())
            return QStringLiteral("0");
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        const auto [low, high] = wholeRange(to);
        return ok && v >= low && v <= high ? QString::number(v) : QString();
    }
    if (to.kind != SqlType::Decimal && to.kind != SqlType::Money && to.kind != SqlType::Float)
        return QString();
    qsizetype i = !t.isEmpty() && (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    int digits = 0;
    int places = -1;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit()) {
            ++digits;
            if (places >= 0)
                ++places;
        } else if (t[i] == u'.' && places < 0) {
            places = 0;
        } else {
            return QString();
        }
    }
    if (digits == 0 || (to.isExact() && places > to.scale) || digits > 15)
        return QString();
    return t.startsWith(u'+') ? t.sliced(1).toString() : t.toString();
}

// An aggregate or rounding keeps its argument's number type.
SqlType numeric(const SqlType &t)
{
    return t.known() && !t.isText() ? t : SqlType();
}

} // namespace

TypedExpressions::TypedExpressions(StatementText &s, const Scope &scope)
    : m_s(s), m_scope(scope), m_literal(size_t(s.size()), UnknownContext)
{
    for (int k = 0; k < s.size(); ++k) {
        if (isStringLiteral(s, k))
            m_literal[size_t(k)] = TextContext;
    }
}

void TypedExpressions::run()
{
    if (m_s.size() == 0)
        return;
    checkPrecisions();
    switch (m_s.keywordAt(0)) {
    case Keyword::Create:
    case Keyword::Alter:
    case Keyword::Drop:
        for (int k = 0; k < m_s.size(); ++k)
            m_literal[size_t(k)] = UnknownContext;
        return;
    default:
        break;
    }
    findCaseEnds();
    // An INSERT's table and column list hold no expression: the pass starts after them.
    range(insertValues(), m_s.size() - 1);
    // after the type pass's own edits, so that the conversion wraps them
    for (const Stored &v : m_stored)
        toColumn(v.first, v.last, v.type);
    for (const auto &[k, alias] : m_aliases)
        m_s.append(k, alias);
}

// DECIMAL(p[, s]), NUMERIC and DEC with a precision past 38 refuse the statement, as SQL
// Server does before it runs anything.
void TypedExpressions::checkPrecisions()
{
    int column = 0;
    for (int k = 0; k + 2 < m_s.size(); ++k) {
        if (m_s.kindAt(k) == TokenKind::Comma)
            ++column;
        const QStringView name = m_s.bareNameAt(k);
        if ((m_s.kindAt(k) != TokenKind::Word && m_s.kindAt(k) != TokenKind::QuotedName)
            || !oneOf(name, {u"DECIMAL", u"NUMERIC", u"DEC"})
            || m_s.kindAt(k + 1) != TokenKind::Open || m_s.kindAt(k + 2) != TokenKind::Number)
            continue;
        const int precision = m_s.textAt(k + 2).toInt();
        if (precision > 38 || m_s.textAt(k + 2).size() > 2) {
            m_refusal = 2750;
            m_refusalText = QStringLiteral("Column or parameter #%1: Specified column precision "
                                           "%2 is greater than the maximum precision of 38.")
                                .arg(m_s.isKeyword(0, Keyword::Create) ? column + 1 : 0)
                                .arg(m_s.textAt(k + 2));
            return;
        }
    }
}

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

SqlType TypedExpressions::literalType(int k) const
{
    const QStringView text = m_s.textAt(k);
    if (text.contains(u'e') || text.contains(u'E'))
        return kFloat;
    // SQL Server types a whole number past int's range, and any number with a point, as
    // numeric(p, s) of its own digits: 3.0 is numeric(2,1), 0.05 numeric(2,2)
    const qsizetype point = text.indexOf(u'.');
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (point < 0 && ok && v <= 2147483647)
        return kInteger;
    const QStringView whole = point < 0 ? text : text.left(point);
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == u'0')
        ++lead;
    const int scale = point < 0 ? 0 : int(text.size() - point - 1);
    const int precision = int(whole.size() - lead) + scale;
    return SqlType::of(SqlType::Decimal, qBound(1, qMax(precision, scale), 38), scale);
}

void TypedExpressions::markLiteral(const Operand &o, LiteralContext context)
{
    if (o.first == o.last && isStringLiteral(m_s, o.first)) {
        // a known date context wins over a guess, a guess over plain text
        std::uint8_t &mark = m_literal[size_t(o.first)];
        if (context == DateContext || mark == TextContext)
            mark = context;
    }
}

void TypedExpressions::compared(const Operand &a, const Operand &b, bool assignment)
{
    if (!a.valid() || !b.valid())
        return;
    const bool literalA = a.first == a.last && isStringLiteral(m_s, a.first);
    const bool literalB = b.first == b.last && isStringLiteral(m_s, b.first);
    if (literalA)
        markLiteral(a, b.type.isDate() ? DateContext : b.type.known() ? TextContext
                                                                       : UnknownContext);
    if (literalB)
        markLiteral(b, a.type.isDate() ? DateContext : a.type.known() ? TextContext
                                                                       : UnknownContext);
    if (assignment) {
        settle(b);
        return;  // the assigned column converts the value itself
    }
    // Texts compare by the collation: a literal names it itself (Collation) and a column has
    // it; between two other texts one is given it, as UPPER(a.x) = LTRIM(b.y) would compare
    // binary in SQLite.
    const bool named = literalA || literalB
        || (Collation::isTextLiteral(m_s, a.last) && Collation::isComparedLiteral(m_s, a.last))
        || (Collation::isTextLiteral(m_s, b.first) && Collation::isComparedLiteral(m_s, b.first));
    if (!named && !isColumn(a) && !isColumn(b)
        && (a.type.isText() || b.type.isText()) && !a.type.isDate() && !b.type.isDate()
        && !a.type.isNumber() && !b.type.isNumber()) {
        collateComputed(a);
        if (!m_collated.count({a.first, a.last}))
            collateComputed(b);
    }
    settle(a);
    settle(b);
    // An amount SQLite keeps as text (past a double's digits) compares as a number.
    if (a.type.isExact() && b.type.isNumber()) {
        asNumber(a);
        asNumber(b);
    } else if (b.type.isExact() && a.type.isNumber()) {
        asNumber(a);
        asNumber(b);
    }
    // A text compared with a date becomes one (a SMALLDATETIME to the minute).
    if (a.type.isDate() && b.type.isText())
        dateMeetsText(a, b);
    else if (b.type.isDate() && a.type.isText())
        dateMeetsText(b, a);
    // A text meets a number: SQL Server converts the text (245 when it reads as none).
    if (a.type.isText() && b.type.isNumber())
        textToNumber(a, b.type);
    else if (b.type.isText() && a.type.isNumber())
        textToNumber(b, a.type);
}

bool TypedExpressions::isColumn(const Operand &o) const
{
    for (int k = o.first; k <= o.last; ++k) {
        const TokenKind kind = m_s.kindAt(k);
        if (kind != TokenKind::Word && kind != TokenKind::QuotedName && kind != TokenKind::Dot)
            return false;
    }
    return o.valid() && !m_s.textAt(o.first).startsWith(u'@');
}

void TypedExpressions::collate(const Operand &o)
{
    // once, also where a simple CASE compares its value with each WHEN
    if (m_s.isKeyword(o.last + 1, Keyword::Collate) || !m_collated.insert({o.first, o.last}).second)
        return;
    if (o.bare)
        wrap(o);
    m_s.append(o.last, Collation::clause());
}

void TypedExpressions::textToNumber(const Operand &text, const SqlType &to)
{
    if (text.first == text.last && m_s.kindAt(text.first) == TokenKind::String) {
        const QString number = numberOfLiteral(m_s.textAt(text.first), to);
        if (!number.isNull()) {
            m_s.replace(text.first, number);
            m_literal[size_t(text.first)] = NumberContext;
            return;
        }
    }
    convertText(text, to);
}

// SQLite divides by zero into NULL (and a row then drops out of a WHERE); SQL Server stops
// with 8134. A divisor written as a number other than zero needs no test.
void TypedExpressions::guardDivisor(const Operand &divisor)
{
    if (divisor.first == divisor.last && m_s.kindAt(divisor.first) == TokenKind::Number) {
        bool zero = true;
        for (QChar c : m_s.textAt(divisor.first))
            zero = zero && (c == u'0' || c == u'.');
        if (!zero)
            return;
    }
    m_s.prepend(divisor.first, QStringLiteral("kq_divisor("));
    m_s.append(divisor.last, QStringLiteral(")"));
}

void TypedExpressions::asNumber(const Operand &o)
{
    if (!o.type.isExact() || (o.first == o.last && m_s.kindAt(o.first) == TokenKind::Number
                              && !beyondDouble(m_s.textAt(o.first))))
        return;
    if (!m_asNumber.insert({o.first, o.last}).second)
        return;  // an IN list's tested value, met once per member
    m_s.prepend(o.first, QStringLiteral("kq_num("));
    m_s.append(o.last, QStringLiteral(")"));
}

void TypedExpressions::convertText(const Operand &text, const SqlType &to)
{
    m_s.prepend(text.first, QStringLiteral("kq_convert('%1', ").arg(to.name()));
    m_s.append(text.last, QStringLiteral(")"));
}

// x [NOT] IN (a, b, ...) compares x with each member; a text x met by numbers is converted
// once, to the members' number type.
void TypedExpressions::comparedWithMembers(const Operand &tested,
                                           const std::vector<Operand> &members)
{
    const bool convertTested = tested.valid() && tested.type.isText()
        && !(tested.first == tested.last && isStringLiteral(m_s, tested.first));
    SqlType number;
    for (const Operand &member : members) {
        // a text literal among them names the collation after the tested value (Collation)
        if (member.first == member.last && Collation::isTextLiteral(m_s, member.first))
            settle(tested);
    }
    for (const Operand &member : members) {
        if (convertTested && member.valid() && member.type.isNumber()) {
            compared(tested, member, true);
            number = number.known() ? dominant(number, member.type) : member.type;
        } else {
            compared(tested, member);
        }
    }
    if (number.known())
        convertText(tested, number);
}

SqlType TypedExpressions::range(int lo, int hi, std::vector<Operand> *items)
{
    return range(lo, hi, items, Operand());
}

SqlType TypedExpressions::range(int lo, int hi, std::vector<Operand> *items,
                                const Operand &leading)
{
    const Nesting level(m_depth, m_tooDeep);
    Operand previous = leading;
    Operand compareLeft;
    int compareAt = -2;
    Operand betweenLeft;
    int bounds = 0;
    int count = 0;
    bool other = false;
    bool insertSet = false;  // the SELECT (and its UNION members) of INSERT ... SELECT
    Operand single;
    SqlType selected;
    // SELECT ... UNION [ALL] SELECT ...: the first SELECT's columns, widened by each next one,
    // and the expression of each column in every SELECT
    QVector<ResultColumn> firstColumns;
    QVector<ResultColumn> *setColumns = nullptr;
    std::vector<std::vector<Operand>> branches;
    auto finishSet = [&]() {
        if (setColumns) {
            for (qsizetype i = 0; i < setColumns->size() && size_t(i) < branches.size(); ++i)
                convertTextBranches(setColumns->at(i).type, branches[size_t(i)]);
        }
        setColumns = nullptr;
        branches.clear();
    };
    auto closeItem = [&]() {
        if (items) {
            Operand item = count == 1 && !other ? single : Operand();
            items->push_back(item);
        }
        count = 0;
        other = false;
        single = Operand();
    };
    int k = lo;
    while (k <= hi && !m_tooDeep) {
        const TokenKind kind = m_s.kindAt(k);
        if (kind == TokenKind::Comma) {
            closeItem();
            previous = Operand();
            ++k;
            continue;
        }
        if (Collation::isComparison(m_s, k)) {
            compareLeft = previous.last == k - 1 ? previous : Operand();
            compareAt = k;
            other = true;
            ++k;
            continue;
        }
        if (m_s.isKeyword(k, Keyword::Between)) {
            const bool negated = m_s.isKeyword(k - 1, Keyword::Not);
            betweenLeft = previous.last == (negated ? k - 2 : k - 1) ? previous : Operand();
            bounds = 2;
            other = true;
            ++k;
            continue;
        }
        if (m_s.isKeyword(k, Keyword::In) && m_s.kindAt(k + 1) == TokenKind::Open
            && m_s.match(k + 1) > k && m_s.match(k + 1) <= hi
            && !m_s.isKeyword(k + 2, Keyword::Select)) {
            const bool negated = m_s.isKeyword(k - 1, Keyword::Not);
            const Operand tested = previous.last == (negated ? k - 2 : k - 1) ? previous
                                                                               : Operand();
            std::vector<Operand> members;
            range(k + 2, m_s.match(k + 1) - 1, &members);
            comparedWithMembers(tested, members);
            other = true;
            previous = Operand();
            k = m_s.match(k + 1) + 1;
            continue;
        }
        if (m_s.isKeyword(k, Keyword::Like)) {
            const bool negated = m_s.isKeyword(k - 1, Keyword::Not);
            const Operand pattern = expression(k + 1, hi);
            if (previous.last == (negated ? k - 2 : k - 1) && pattern.valid())
                likeBlanks(previous, pattern, hi);
            other = true;
            previous = Operand();
            k = pattern.valid() ? pattern.last + 1 : k + 1;
            continue;
        }
        if (m_s.isKeyword(k, Keyword::Select)) {
            const int k0 = k;
            QVector<ResultColumn> own;
            const bool top = !m_resultTaken && k == 0;
            const bool member = setColumns
                && (m_s.isKeyword(k - 1, Keyword::Union) || m_s.isKeyword(k - 1, Keyword::Except)
                    || m_s.isKeyword(k - 1, Keyword::Intersect)
                    || (m_s.isKeyword(k - 1, Keyword::All) && m_s.isKeyword(k - 2, Keyword::Union)));
            if (!member)
                insertSet = k == m_insertSelect;
            k = selectList(k, hi, top ? &m_result : &own);
            if (insertSet)
                storedColumns(own);
            if (top)
                m_resultTaken = true;
            if (member) {
                unionColumns(*setColumns, own, branches);
            } else {
                finishSet();
                if (!top)
                    firstColumns = own;
                setColumns = top ? &m_result : &firstColumns;
                for (const ResultColumn &c : std::as_const(*setColumns))
                    branches.push_back({Operand{c.first, c.last, c.type}});
            }
            if (count == 0 && setColumns->size() == 1)
                single = Operand{lo, hi, setColumns->first().type};
            // a subquery has the type of its one column, whatever clauses follow it
            if (k0 == lo && setColumns->size() == 1)
                selected = setColumns->first().type;
            ++count;
            continue;
        }
        const Operand op = expression(k, hi);
        if (op.valid()) {
            if (op.type.kind == SqlType::Money)
                m_moneyOperands.insert({op.first, op.last});
            if (compareAt == k - 1) {
                const bool assignment = isAssignment(compareLeft, compareAt);
                compared(compareLeft, op, assignment);
                if (assignment && StoredValue::convertsOnTheWay(compareLeft.type))
                    toColumn(op.first, op.last, compareLeft.type);
            }
            if (bounds > 0 && (m_s.isKeyword(k - 1, Keyword::Between)
                               || m_s.isKeyword(k - 1, Keyword::And))) {
                compared(betweenLeft, op);
                --bounds;
            }
            // a function's arguments and a list's members keep theirs: they group, sort and
            // compare nothing by themselves
            if (!items && !comparedAfter(op))
                collateComputed(op);
            previous = op;
            single = op;
            ++count;
            k = op.last + 1;
            continue;
        }
        if (!m_s.isKeyword(k, Keyword::And) && !m_s.isKeyword(k, Keyword::Not))
            bounds = 0;
        other = true;
        // x NOT IN / NOT BETWEEN: the operand before NOT is still the one tested
        if (!m_s.isKeyword(k, Keyword::Not) || previous.last != k - 1)
            previous = Operand();
        ++k;
    }
    finishSet();
    const SqlType type = count == 1 && !other ? single.type
        : m_s.isKeyword(lo, Keyword::Select) ? selected : SqlType();
    closeItem();
    return type;
}

TypedExpressions::Operand TypedExpressions::expression(int k, int hi)
{
    Operand left = term(k, hi);
    while (left.valid() && left.last < hi) {
        const int op = left.last + 1;
        if (!isOperator(m_s, op, u"+") && !isOperator(m_s, op, u"-"))
            break;
        const Operand right = term(op + 1, hi);
        if (!right.valid())
            break;
        left = combine(left, op, right);
    }
    return left;
}

TypedExpressions::Operand TypedExpressions::term(int k, int hi)
{
    Operand left = factor(k, hi);
    while (left.valid() && left.last < hi && !left.star) {
        const int op = left.last + 1;
        if (!isOperator(m_s, op, u"*") && !isOperator(m_s, op, u"/")
            && !isOperator(m_s, op, u"%"))
            break;
        const Operand right = factor(op + 1, hi);
        if (!right.valid())
            break;
        left = combine(left, op, right);
    }
    return left;
}

TypedExpressions::Operand TypedExpressions::factor(int k, int hi)
{
    const Nesting level(m_depth, m_tooDeep);
    if (m_tooDeep)
        return Operand();
    if (k <= hi && (isOperator(m_s, k, u"-") || isOperator(m_s, k, u"+"))) {
        Operand inner = factor(k + 1, hi);
        if (!inner.valid())
            return Operand();
        // a long number kept as text carries its own sign
        if (inner.first == k + 1 && inner.last == k + 1 && isOperator(m_s, k, u"-")
            && m_s.kindAt(k + 1) == TokenKind::Number && beyondDouble(m_s.textAt(k + 1))) {
            m_s.replace(k, QString());
            m_s.replace(k + 1, QStringLiteral("'-") + m_s.textAt(k + 1).toString() + u'\'');
        }
        if (isOperator(m_s, k, u"-") && !inner.number)
            checkWhole(k, inner.last, inner.type);
        inner.first = k;
        return inner;
    }
    return primary(k, hi);
}

TypedExpressions::Operand TypedExpressions::primary(int k, int hi)
{
    if (k > hi)
        return Operand();
    const TokenKind kind = m_s.kindAt(k);
    switch (kind) {
    case TokenKind::Number: {
        Operand number{k, k, literalType(k)};
        number.number = true;
        // SQLite would read it as the nearest double: its text keeps every digit for the
        // engine's exact functions and conversions
        if (number.type.kind == SqlType::Decimal && beyondDouble(m_s.textAt(k)))
            m_s.replace(k, u'\'' + m_s.textAt(k).toString() + u'\'');
        return number;
    }
    case TokenKind::String:
        return Operand{k, k, SqlType::of(SqlType::Text, int(m_s.textAt(k).size()) - 2)};
    case TokenKind::NString:
        return Operand{k, k, SqlType::of(SqlType::NText, int(m_s.textAt(k).size()) - 3)};
    case TokenKind::Open: {
        const int m = m_s.match(k);
        if (m < 0 || m > hi)
            return Operand();
        const SqlType inner = range(k + 1, m - 1);
        // (a, b) is a list, no expression: it has no type
        for (int j = k + 1; j < m; ++j) {
            if (m_s.kindAt(j) == TokenKind::Open && m_s.match(j) > j)
                j = m_s.match(j);
            else if (m_s.kindAt(j) == TokenKind::Comma)
                return Operand{k, m, SqlType()};
        }
        return Operand{k, m, inner};
    }
    case TokenKind::QuotedName:
    case TokenKind::Word:
        break;
    case TokenKind::Operator:
        // a bound parameter: a value of a type the statement cannot tell
        return m_s.textAt(k) == u"?" ? Operand{k, k, SqlType()} : Operand();
    default:
        return Operand();
    }
    const Keyword keyword = m_s.keywordAt(k);
    const bool opens = m_s.kindAt(k + 1) == TokenKind::Open && m_s.match(k + 1) > k
        && m_s.match(k + 1) <= hi;
    if (kind == TokenKind::Word && keyword != Keyword::None) {
        if (keyword == Keyword::Case)
            return caseExpression(k, hi);
        if (keyword == Keyword::Null)
            return Operand{k, k, SqlType()};
        if (opens && functionKeyword(keyword))
            return call(k, hi);
        return Operand();
    }
    const QStringView text = m_s.textAt(k);
    if (kind == TokenKind::Word && text.startsWith(u'@')) {
        if (text.compare(u"@@IDENTITY", Qt::CaseInsensitive) == 0)
            return Operand{k, k, kIdentity};
        if (text.compare(u"@@ROWCOUNT", Qt::CaseInsensitive) == 0)
            return Operand{k, k, kInteger};
        return Operand{k, k, SqlType()};
    }
    if (opens && kind == TokenKind::Word)
        return call(k, hi);
    const int end = m_s.endOfName(k);
    if (m_s.kindAt(end - 1) == TokenKind::Dot) {
        if (isOperator(m_s, end, u"*")) {
            Operand star{k, end, SqlType()};
            star.star = true;
            return star;
        }
        return Operand();
    }
    if (end - 1 > hi)
        return Operand();
    return Operand{k, end - 1, m_scope.columnType(k, end - 1)};
}

int TypedExpressions::endOfCase(int k, int hi) const
{
    const int end = m_caseEnd[size_t(k)];
    return end <= hi ? end : -1;
}

// The END of every CASE, found in one pass: a CASE and its END stand in the same parentheses.
void TypedExpressions::findCaseEnds()
{
    m_caseEnd.assign(size_t(m_s.size()), -1);
    std::vector<int> open;  // CASE positions, -1 for a parenthesis
    for (int k = 0; k < m_s.size(); ++k) {
        const TokenKind kind = m_s.kindAt(k);
        if (kind == TokenKind::Open && m_s.match(k) > k) {
            open.push_back(-1);
        } else if (kind == TokenKind::Close && m_s.match(k) >= 0 && m_s.match(k) < k) {
            while (!open.empty() && open.back() >= 0)
                open.pop_back();
            if (!open.empty())
                open.pop_back();
        } else if (m_s.isKeyword(k, Keyword::Case)) {
            open.push_back(k);
        } else if (m_s.isKeyword(k, Keyword::End) && !open.empty() && open.back() >= 0) {
            m_caseEnd[size_t(open.back())] = k;
            open.pop_back();
        }
    }
}

TypedExpressions::Operand TypedExpressions::caseExpression(int k, int hi)
{
    const int end = endOfCase(k, hi);
    if (end < 0)
        return Operand();
    // The parts between CASE, WHEN, THEN, ELSE and END at this CASE's own level.
    std::vector<int> marks{k};
    for (int j = k + 1; j < end; ++j) {
        if (m_s.kindAt(j) == TokenKind::Open && m_s.match(j) > j)
            j = m_s.match(j);
        else if (m_s.isKeyword(j, Keyword::Case) && m_caseEnd[size_t(j)] > j)
            j = m_caseEnd[size_t(j)];
        else if (m_s.isKeyword(j, Keyword::When) || m_s.isKeyword(j, Keyword::Then)
                 || m_s.isKeyword(j, Keyword::Else))
            marks.push_back(j);
    }
    marks.push_back(end);
    SqlType type;
    Operand tested;
    std::vector<Operand> results;
    for (size_t i = 0; i + 1 < marks.size(); ++i) {
        const int lo = marks[i] + 1;
        const int last = marks[i + 1] - 1;
        if (lo > last)
            continue;
        const Operand whole = expression(lo, last);
        const bool one = whole.valid() && whole.last == last;
        if (!one || !whole.valid())
            range(whole.valid() ? whole.last + 1 : lo, last, nullptr, whole);
        if (i == 0 && one) {
            tested = whole;  // simple CASE: its WHEN values are compared with it
        } else if (m_s.isKeyword(marks[i], Keyword::When) && one) {
            compared(tested, whole);
        } else if (m_s.isKeyword(marks[i], Keyword::Then) || m_s.isKeyword(marks[i], Keyword::Else)) {
            if (one) {
                type = type.known() ? dominant(type, whole.type) : whole.type;
                results.push_back(whole);
            }
        }
    }
    convertTextBranches(type, results);
    return Operand{k, end, type};
}

// CASE's results and a UNION's column have the type of highest precedence: a text among
// numbers converts to it.
void TypedExpressions::convertTextBranches(const SqlType &type,
                                           const std::vector<Operand> &branches)
{
    if (!type.isNumber())
        return;
    for (const Operand &b : branches) {
        if (b.valid() && b.type.isText())
            textToNumber(b, type);
    }
}

void TypedExpressions::unionColumns(QVector<ResultColumn> &columns,
                                    const QVector<ResultColumn> &next,
                                    std::vector<std::vector<Operand>> &branches)
{
    for (qsizetype i = 0; i < qMin(columns.size(), next.size()); ++i) {
        if (columns[i].starColumns != 0 || next[i].starColumns != 0 || size_t(i) >= branches.size())
            continue;
        const SqlType a = columns[i].type;
        const SqlType b = next[i].type;
        branches[size_t(i)].push_back(Operand{next[i].first, next[i].last, b});
        if (!a.known() || !b.known())
            columns[i].type = a.known() ? a : b;
        else if (a.isText() && b.isText())
            columns[i].type = SqlType::of(a.kind == SqlType::NText || b.kind == SqlType::NText
                                              ? SqlType::NText : SqlType::Text,
                                          a.length < 0 || b.length < 0 ? -1
                                                                       : qMax(a.length, b.length));
        else
            columns[i].type = dominant(a, b);
    }
}

// x LIKE pattern: over char and varchar SQL Server ignores x's trailing blanks past the
// pattern's end (over nchar and nvarchar they count, and a Unicode pattern makes the match
// Unicode), whether the pattern is a literal, a column or any other expression. The engine's
// like() is told so by an escape opening with U+0001.
void TypedExpressions::likeBlanks(const Operand &matched, const Operand &pattern, int hi)
{
    if (matched.type.kind != SqlType::Text || pattern.type.kind != SqlType::Text)
        return;
    const int end = pattern.last;
    if (!m_s.isKeyword(end + 1, Keyword::Escape)) {
        m_s.append(end, QStringLiteral(" ESCAPE char(1)"));
        m_likeOverText = true;
        return;
    }
    const int escape = end + 2;
    const TokenKind kind = m_s.kindAt(escape);
    const TokenKind after = m_s.kindAt(escape + 1);
    if (escape <= hi && (kind == TokenKind::String || kind == TokenKind::Word)
        && after != TokenKind::Dot && after != TokenKind::Open && after != TokenKind::Operator) {
        m_s.prepend(escape, QStringLiteral("(char(1) || "));
        m_s.append(escape, QStringLiteral(")"));
    }
}

void TypedExpressions::wrap(const Operand &o)
{
    m_s.prepend(o.first, QStringLiteral("("));
    m_s.append(o.last, QStringLiteral(")"));
}

void TypedExpressions::asFunction(const QString &name, const Operand &left, int op,
                                  const Operand &right, const QString &extra)
{
    m_s.prepend(left.first, name + u'(');
    m_s.drop(op, op);
    m_s.append(left.last, QStringLiteral(","));
    m_s.append(right.last, extra + u')');
}

TypedExpressions::Operand TypedExpressions::combine(const Operand &left, int op,
                                                    const Operand &right)
{
    const QStringView sign = m_s.textAt(op);
    SqlType a = left.type;
    SqlType b = right.type;
    Operand out{left.first, right.last, dominant(a, b)};
    if (sign == u"+" || sign == u"-") {
        const bool dayLeft = a.isDate() && !b.isDate() && !b.isText();
        const bool dayRight = sign == u"+" && b.isDate() && !a.isDate() && !a.isText();
        if (dayLeft || dayRight) {
            asFunction(sign == u"+" ? QStringLiteral("kq_dayadd") : QStringLiteral("kq_daysub"),
                       left, op, right);
            out.type = dayLeft ? a : b;
            if (out.type.kind == SqlType::SmallDateTime)
                convertText(out, out.type);  // kept to the minute
            return out;
        }
        if (sign == u"-" && a.isDate() && b.isDate()) {
            // SQL Server gives a datetime: the difference counted from its day zero.
            m_s.prepend(left.first, QStringLiteral("kq_dayadd('1900-01-01 00:00:00.000', "
                                                   "julianday("));
            m_s.append(left.last, QStringLiteral(")"));
            m_s.prepend(right.first, QStringLiteral("julianday("));
            m_s.append(right.last, QStringLiteral("))"));
            out.type = SqlType::of(SqlType::DateTime);
            return out;
        }
        const bool textLeft = a.isText();
        const bool textRight = b.isText();
        if (sign == u"+" && ((textLeft && !b.isNumber()) || (textRight && !a.isNumber()))) {
            // a number of unknown type meets a text: joined, as the program means it
            m_s.replace(op, QStringLiteral("||"));
            if (left.bare)
                wrap(left);
            if (right.bare)
                wrap(right);
            out.type = dominant(textLeft ? a : SqlType::of(SqlType::Text, 0),
                                textRight ? b : SqlType::of(SqlType::Text, 0));
            return out;
        }
    }
    // A text meets a number: the number's type wins and the text converts to it.
    if (a.isText() && b.isNumber()) {
        textToNumber(left, b);
        a = b;
    } else if (b.isText() && a.isNumber()) {
        textToNumber(right, a);
        b = a;
    }
    const QChar operation = sign.isEmpty() ? QChar() : sign[0];
    const bool floating = a.kind == SqlType::Float || b.kind == SqlType::Float;
    const bool exact = (a.isExact() || b.isExact()) && !floating && !a.isDate() && !b.isDate();
    const bool division = operation == u'/' || operation == u'%';
    if (division)
        guardDivisor(right);
    if (exact) {
        out.type = arithmetic(a, operation, b);
        // a decimal product or quotient is brought to its type's scale, a sum holds it already
        // (a quotient cut, a product rounded); money keeps its four places at every step so:
        // 1 / 3 * 3 is 0.9999
        const bool product = operation == u'*' || operation == u'/';
        const bool money = out.type.kind == SqlType::Money && product;
        const bool toScale = out.type.kind == SqlType::Decimal && product;
        const QString name = operation == u'+' ? QStringLiteral("kq_dadd")
            : operation == u'-'                ? QStringLiteral("kq_dsub")
            : operation == u'*'                ? QStringLiteral("kq_dmul")
            : operation == u'/'                ? QStringLiteral("kq_ddiv")
                                               : QStringLiteral("kq_dmod");
        asFunction(name, left, op, right,
                   toScale || money ? QStringLiteral(", %1").arg(money ? 4 : out.type.scale)
                                    : QString());
        return out;
    }
    if (isWholeNumber(a) && isWholeNumber(b)) {
        out.type = arithmetic(a, operation, b);
        if (!division) {
            // SQLite counts in 64 bits: a result past the type's range is SQL Server's 8115
            m_s.prepend(left.first, QStringLiteral("kq_whole("));
            m_s.append(right.last, QStringLiteral(", '%1')").arg(out.type.name()));
            return out;
        }
        // only a divisor of -1 takes a quotient past the range
        if (operation == u'/' && !(right.first == right.last && right.number))
            checkWhole(left.first, right.last, out.type);
        else
            out.bare = true;
        return out;
    }
    if (sign == u"+" && !a.known() && !b.known() && !left.number && !right.number) {
        asFunction(QStringLiteral("kq_add"), left, op, right);
        out.type = SqlType();
        return out;
    }
    out.type = arithmetic(a, operation, b);
    out.bare = true;
    if (!out.type.isNumber())
        out.type = SqlType();
    out.number = !out.type.known();
    return out;
}

TypedExpressions::Operand TypedExpressions::convertCall(int k, int close)
{
    // CONVERT(type[(n[,m])], value[, style])
    const int type = k + 2;
    int typeEnd = type;
    if (m_s.kindAt(type + 1) == TokenKind::Open && m_s.match(type + 1) > type)
        typeEnd = m_s.match(type + 1);
    else if (m_s.isWord(type, u"DOUBLE") && m_s.isWord(type + 1, u"PRECISION"))
        typeEnd = type + 1;
    if (m_s.kindAt(type) != TokenKind::Word && m_s.kindAt(type) != TokenKind::QuotedName)
        return Operand{k, close, SqlType()};
    if (m_s.kindAt(typeEnd + 1) != TokenKind::Comma) {
        range(k + 2, close - 1);
        return Operand{k, close, SqlType()};
    }
    QString name;
    for (QChar c : m_s.sourceBetween(type, typeEnd)) {
        if (!c.isSpace() && c != u'[' && c != u']')
            name += c.toUpper();
    }
    name = canonicalTypeName(name);
    std::vector<Operand> args;
    range(typeEnd + 2, close - 1, &args);
    SqlType target = SqlType::fromDeclaration(name);
    if (target.isText() && typeEnd == type)
        target.length = 30;
    m_s.replace(k, QStringLiteral("kq_convert"));
    m_s.replace(type, u'\'' + name + u'\'');
    m_convertsToNvarchar = m_convertsToNvarchar || name == u"NVARCHAR";
    if (typeEnd > type)
        m_s.drop(type + 1, typeEnd);
    if (!args.empty()) {
        // A style names how the text reads (101 month first, 103 day first...): the engine's
        // conversion reads it so; without one it is a date literal like any other.
        const bool styled = args.size() > 1
            && !(args[1].valid() && m_s.isKeyword(args[1].first, Keyword::Null));
        if (target.isDate() && !styled)
            markLiteral(args[0], DateContext);
        if (args[0].type.known() && args.size() <= 2) {
            const Operand &lastArg = args.back();
            if (lastArg.valid())
                m_s.append(lastArg.last, (args.size() == 1 ? QStringLiteral(", NULL, '")
                                                           : QStringLiteral(", '"))
                                             + args[0].type.name() + u'\'');
        }
    }
    return Operand{k, close, target};
}

TypedExpressions::Operand TypedExpressions::castCall(int k, int close)
{
    // CAST(value AS type)
    int as = -1;
    for (int j = k + 2; j < close; ++j) {
        if (m_s.kindAt(j) == TokenKind::Open && m_s.match(j) > j)
            j = m_s.match(j);
        else if (m_s.isKeyword(j, Keyword::As))
            as = j;
    }
    if (as < 0 || as + 1 >= close) {
        range(k + 2, close - 1);
        return Operand{k, close, SqlType()};
    }
    QString name;
    for (QChar c : m_s.sourceBetween(as + 1, close - 1)) {
        if (!c.isSpace() && c != u'[' && c != u']')
            name += c.toUpper();
    }
    name = canonicalTypeName(name);
    const Operand value = expression(k + 2, as - 1);
    if (!value.valid() || value.last != as - 1)
        range(value.valid() ? value.last + 1 : k + 2, as - 1);
    SqlType target = SqlType::fromDeclaration(name);
    if (target.isText() && !name.contains(u'('))
        target.length = 30;
    if (target.isDate())
        markLiteral(value, DateContext);
    m_s.replace(k, QStringLiteral("kq_convert"));
    m_s.append(k + 1, u'\'' + name + QStringLiteral("', "));
    m_convertsToNvarchar = m_convertsToNvarchar || name == u"NVARCHAR";
    m_s.drop(as, close - 1);
    if (value.valid() && value.last == as - 1 && value.type.known())
        m_s.append(as - 1, QStringLiteral(", NULL, '") + value.type.name() + u'\'');
    return Operand{k, close, target};
}

TypedExpressions::Operand TypedExpressions::call(int k, int hi)
{
    const int open = k + 1;
    const int close = m_s.match(open);
    const QStringView name = m_s.textAt(k);
    if (m_s.isKeyword(k, Keyword::Convert))
        return convertCall(k, close);
    if (name.compare(u"CAST", Qt::CaseInsensitive) == 0)
        return castCall(k, close);
    Q_UNUSED(hi);
    std::vector<Operand> args;
    // SUM(DISTINCT x): typed by x
    range(m_s.isKeyword(open + 1, Keyword::Distinct) ? open + 2 : open + 1, close - 1, &args);
    auto arg = [&args](size_t i) { return i < args.size() ? args[i] : Operand(); };
    auto argType = [&args](size_t i) { return i < args.size() ? args[i].type : SqlType(); };
    Operand out{k, close, SqlType()};
    if (oneOf(name, {u"GETDATE", u"GETUTCDATE", u"SYSDATETIME"})) {
        out.type = SqlType::of(SqlType::DateTime);
    } else if (m_s.isKeyword(k, Keyword::Dateadd)) {
        markLiteral(arg(2), DateContext);
        out.type = argType(2).isDate() ? argType(2) : SqlType::of(SqlType::DateTime);
        // the engine keeps a type other than DATETIME when it is named
        if (out.type.kind != SqlType::DateTime && arg(2).valid() && args.size() == 3)
            m_s.append(arg(2).last, QStringLiteral(", '%1'").arg(out.type.name()));
    } else if (m_s.isKeyword(k, Keyword::Datediff)) {
        markLiteral(arg(1), DateContext);
        markLiteral(arg(2), DateContext);
        out.type = kInteger;
    } else if (m_s.isKeyword(k, Keyword::Datepart)) {
        markLiteral(arg(1), DateContext);
        out.type = kInteger;
    } else if (m_s.isKeyword(k, Keyword::Datename)) {
        markLiteral(arg(1), DateContext);
        out.type = SqlType::of(SqlType::NText, 30);
    } else if (oneOf(name, {u"YEAR", u"MONTH", u"DAY"})) {
        markLiteral(arg(0), DateContext);
        out.type = kInteger;
    } else if (const Schema::Function *f = m_scope.schema() ? m_scope.schema()->function(name)
                                                            : nullptr) {
        for (qsizetype i = 0; i < f->arguments.size(); ++i) {
            if (f->arguments[i].isDate())
                markLiteral(arg(size_t(i)), DateContext);
        }
        out.type = f->result;
    } else if (oneOf(name, {u"LEN", u"CHARINDEX", u"PATINDEX", u"COUNT", u"ISNUMERIC",
                            u"ISDATE", u"ASCII", u"UNICODE", u"DATALENGTH"})) {
        out.type = kInteger;
        if (m_s.isKeyword(open + 1, Keyword::Distinct))
            collateComputed(arg(0));  // COUNT(DISTINCT UPPER(x)): values equal by the collation
        if (name.compare(u"DATALENGTH", Qt::CaseInsensitive) == 0 && args.size() == 1) {
            m_s.replace(k, QStringLiteral("kq_datalength"));
            const SqlType t = argType(0);
            if (arg(0).valid())
                m_s.append(arg(0).last, QStringLiteral(", '%1'")
                                            .arg(t.known() ? t.name() : QStringLiteral("")));
        }
    } else if (oneOf(name, {u"COUNT_BIG"})) {
        m_s.replace(k, QStringLiteral("COUNT"));
        out.type = SqlType::of(SqlType::BigInt);
    } else if (oneOf(name, {u"SUM", u"AVG"})) {
        const SqlType t = argType(0);
        const bool avg = name.compare(u"AVG", Qt::CaseInsensitive) == 0;
        if (t.isExact() && !m_s.isKeyword(open + 1, Keyword::Distinct))
            m_s.replace(k, avg ? QStringLiteral("kq_avg") : QStringLiteral("kq_sum"));
        if (t.kind == SqlType::Decimal)
            out.type = SqlType::of(SqlType::Decimal, 38, avg ? qMax(6, t.scale) : t.scale);
        // the average's places are its type's, whatever the values stored hold
        if (avg && t.kind == SqlType::Decimal && !m_s.isKeyword(open + 1, Keyword::Distinct)
            && args.size() == 1 && arg(0).valid())
            m_s.append(arg(0).last, QStringLiteral(", %1").arg(out.type.scale));
        else if (t.kind == SqlType::Money)
            out.type = SqlType::of(SqlType::Money, 19, 4);
        else if (t.kind == SqlType::Bit || t.kind == SqlType::Integer)
            out.type = kInteger;  // tinyint and smallint add up as int
        else
            out.type = numeric(t);
        out.number = !out.type.known();
        if (isWholeNumber(t) && avg) {
            m_s.replace(k, QStringLiteral("kq_iavg"));  // the integer, as SQL Server averages
        } else if (t.kind == SqlType::Integer && !m_s.isWord(close + 1, u"OVER")) {
            // the total must stay within int (8115)
            m_s.prepend(k, QStringLiteral("kq_whole("));
            m_s.append(close, QStringLiteral(", 'INT')"));
        }
    } else if (oneOf(name, {u"MIN", u"MAX"})) {
        out.type = argType(0);
        // the least text by the collation, which the result then carries
        collateComputed(arg(0));
        if (arg(0).valid() && m_collated.count({arg(0).first, arg(0).last}))
            settle(out);
    } else if (oneOf(name, {u"ABS", u"ROUND", u"CEILING", u"FLOOR", u"SIGN"})) {
        out.type = numeric(argType(0));
        out.number = !out.type.known();
        if (oneOf(name, {u"ABS"}) && !arg(0).number)
            checkWhole(k, close, out.type);
        // ROUND keeps its decimal's type: a carry past its digits is an overflow (8115), as
        // ROUND(748.58, -3) is on decimal(5,2)
        if (out.type.kind == SqlType::Decimal && oneOf(name, {u"ROUND"})
            && (args.size() == 2 || args.size() == 3) && args.back().valid()) {
            m_s.replace(k, QStringLiteral("kq_round"));
            const int whole = out.type.length - out.type.scale;
            m_s.append(args.back().last, args.size() == 2 ? QStringLiteral(", 0, %1").arg(whole)
                                                          : QStringLiteral(", %1").arg(whole));
        }
    } else if (m_s.isKeyword(k, Keyword::Isnull) || oneOf(name, {u"NULLIF"})) {
        out.type = argType(0).known() ? argType(0) : argType(1);
        if (argType(0).isDate())
            markLiteral(arg(1), DateContext);
        // NULLIF compares its texts as '=' does: by the collation
        if (!m_s.isKeyword(k, Keyword::Isnull) && args.size() == 2 && arg(0).valid()
            && (argType(0).isText() || argType(1).isText()))
            collate(arg(0));
        // ISNULL has its first argument's type: the replacement is converted to it
        if (m_s.isKeyword(k, Keyword::Isnull) && args.size() == 2 && arg(1).valid()
            && replacementConverts(argType(0), argType(1)))
            m_s.append(arg(1).last, QStringLiteral(", '%1'").arg(argType(0).name()));
    } else if (oneOf(name, {u"COALESCE"})) {
        // the type of highest precedence among the arguments; a text among numbers converts
        // to it, as among CASE's results (COALESCE is one)
        bool allNull = !args.empty();
        for (const Operand &a : args) {
            out.type = out.type.known() ? dominant(out.type, a.type) : a.type;
            allNull = allNull && a.valid() && a.first == a.last
                && m_s.isKeyword(a.first, Keyword::Null);
        }
        convertTextBranches(out.type, args);
        if (allNull && !m_refusal) {
            m_refusal = 4127;
            m_refusalText = QStringLiteral("At least one of the arguments to COALESCE must be "
                                           "an expression that is not the NULL constant.");
        }
    } else if (m_s.isKeyword(k, Keyword::Left) || m_s.isKeyword(k, Keyword::Right)
               || oneOf(name, {u"SUBSTRING", u"LTRIM", u"RTRIM", u"UPPER", u"LOWER", u"REPLACE",
                               u"STUFF", u"REVERSE"})) {
        out.type = argType(0).kind == SqlType::NText ? argType(0)
                                                      : SqlType::of(SqlType::Text, 8000);
    } else if (oneOf(name, {u"SPACE", u"REPLICATE", u"STR", u"CHAR"})) {
        out.type = SqlType::of(SqlType::Text, 8000);
    } else if (oneOf(name, {u"NCHAR"})) {
        out.type = SqlType::of(SqlType::NText, 1);
    } else if (m_s.isKeyword(k, Keyword::ScopeIdentity)) {
        out.type = kIdentity;
    }
    return out;
}

int TypedExpressions::selectList(int select, int hi, QVector<ResultColumn> *columns)
{
    int p = select + 1;
    if (m_s.isKeyword(p, Keyword::All) || m_s.isKeyword(p, Keyword::Distinct))
        ++p;
    if (m_s.isKeyword(p, Keyword::Top)) {
        ++p;
        p = m_s.kindAt(p) == TokenKind::Open && m_s.match(p) > p ? m_s.match(p) + 1 : p + 1;
        if (m_s.isKeyword(p, Keyword::Percent))
            ++p;
        if (m_s.isKeyword(p, Keyword::With) && m_s.isKeyword(p + 1, Keyword::Ties))
            p += 2;
    }
    int end = p;
    const qsizetype firstColumn = columns->size();
    std::vector<std::pair<int, int>> items;
    int itemStart = p;
    while (end <= hi) {
        const TokenKind kind = m_s.kindAt(end);
        if (kind == TokenKind::Open && m_s.match(end) > end) {
            end = m_s.match(end) + 1;
            continue;
        }
        if (kind == TokenKind::Close || kind == TokenKind::Semicolon || endsSelectList(m_s, end))
            break;
        if (kind == TokenKind::Comma) {
            items.emplace_back(itemStart, end - 1);
            itemStart = end + 1;
        }
        ++end;
    }
    if (itemStart <= end - 1)
        items.emplace_back(itemStart, end - 1);
    for (const auto &[a, b] : items) {
        ResultColumn column;
        if (a == b && isOperator(m_s, a, u"*")) {
            int count = 0;
            for (const Scope::Source &source : m_scope.sources()) {
                if (!source.table) {
                    count = -1;
                    break;
                }
                count += int(source.table->size());
                column.starTables.append(source.table);
            }
            column.starColumns = count == 0 ? -1 : count;
            columns->append(column);
            continue;
        }
        int exprFirst = a;
        int exprLast = b;
        // Nombre = expr, 'Nombre' = expr
        const TokenKind first = m_s.kindAt(a);
        if (b > a + 1 && isOperator(m_s, a + 1, u"=")
            && (first == TokenKind::QuotedName || first == TokenKind::String
                || (first == TokenKind::Word && m_s.keywordAt(a) == Keyword::None
                    && !m_s.textAt(a).startsWith(u'@')))) {
            column.name = m_s.bareNameAt(a).toString();
            if (first == TokenKind::String)
                column.name = column.name.mid(1, column.name.size() - 2).replace(
                    QStringLiteral("''"), QStringLiteral("'"));
            exprFirst = a + 2;
            m_s.drop(a, a + 1);
            QString quoted = column.name;
            // written last, after whatever wraps the expression
            m_aliases.push_back({b, QStringLiteral(" AS \"")
                                        + quoted.replace(u'"', QStringLiteral("\"\"")) + u'"'});
        }
        const Operand op = expression(exprFirst, exprLast);
        if (op.star) {
            const Schema::Table *t = m_scope.tableNamed(m_s.bareNameAt(op.first));
            column.starColumns = t ? int(t->size()) : -1;
            if (t)
                column.starTables.append(t);
            columns->append(column);
            continue;
        }
        if (op.valid() && op.last < exprLast && exprFirst == a) {
            int alias = exprLast;
            const bool named = m_s.kindAt(alias) == TokenKind::QuotedName
                || m_s.kindAt(alias) == TokenKind::String
                || (m_s.kindAt(alias) == TokenKind::Word && m_s.keywordAt(alias) == Keyword::None);
            if (named && (op.last == alias - 1
                          || (op.last == alias - 2 && m_s.isKeyword(alias - 1, Keyword::As)))) {
                column.name = m_s.bareNameAt(alias).toString();
                if (m_s.kindAt(alias) == TokenKind::String)
                    column.name = column.name.mid(1, column.name.size() - 2);
                exprLast = op.last;
            }
        }
        if (op.valid() && op.last == exprLast) {
            column.type = op.type;
            column.first = op.first;
            column.last = op.last;
            if (column.name.isEmpty() && (m_s.kindAt(op.last) == TokenKind::Word
                                          || m_s.kindAt(op.last) == TokenKind::QuotedName)
                && m_s.kindAt(op.last + 1) != TokenKind::Open
                && (op.first == op.last || m_s.kindAt(op.last - 1) == TokenKind::Dot))
                column.name = m_s.bareNameAt(op.last).toString();
        } else {
            range(op.valid() ? op.last + 1 : exprFirst, exprLast, nullptr, op);
        }
        columns->append(column);
    }
    collateResultColumns(select, end, columns->mid(firstColumn));
    return end;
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
