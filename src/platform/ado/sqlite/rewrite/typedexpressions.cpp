#include "platform/ado/sqlite/rewrite/typedexpressions.h"

#include "platform/ado/sqlite/rewrite/typedexpressions_helpers.h"

namespace ado::rewrite {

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
            if (previous.last == (negated ? k - 2 : k - 1) && pattern.valid()) {
                likeBlanks(previous, pattern, hi);
                if (!negated)
                    searchTest(previous, pattern);
            }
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
        m_found.textLikes.push_back(
            {matched.first, pattern.first - 1, pattern.first, pattern.last});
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

void TypedExpressions::nvarcharOfName(int k, const Operand &name, const QString &suffix)
{
    if (isColumn(name) && name.type.known())
        m_nvarcharOfName.push_back({k, -1, name.first, name.last, name.type.name(), suffix});
}

void TypedExpressions::searchTest(const Operand &converted, const Operand &pattern)
{
    // a NUL is spelled out only once the statement is written
    if (pattern.first != pattern.last || !isStringLiteral(m_s, pattern.first)
        || m_s.textAt(pattern.first).contains(QChar(u'\0')))
        return;
    if (m_s.match(converted.first + 1) != converted.last)
        return;
    for (const Findings::SearchTest &candidate : m_nvarcharOfName) {
        if (candidate.first == converted.first) {
            m_found.searchTests.push_back(candidate);
            m_found.searchTests.back().last = pattern.last;
            return;
        }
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

} // namespace ado::rewrite
