#include "platform/report/condition.h"

#include "platform/report/reporterror.h"
#include "platform/text/currency.h"

#include <QDateTime>

namespace report {

namespace {

struct Token
{
    enum Type { End, Field, Text, Number, Op, Open, Close, And, Or, Not };
    Type type = End;
    QString text;
    qsizetype at = 0;
};

bool isWordBoundary(const QString &s, qsizetype i)
{
    return i >= s.size() || !(s.at(i).isLetterOrNumber() || s.at(i) == u'_');
}

// True when the keyword `word` starts at i as a whole word.
bool keywordAt(const QString &s, qsizetype i, QLatin1StringView word)
{
    return s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
        && isWordBoundary(s, i + word.size());
}

class Lexer
{
public:
    explicit Lexer(const QString &text)
        : s(text)
    {}

    Token next()
    {
        while (i < s.size() && s.at(i).isSpace())
            ++i;
        Token t;
        t.at = i;
        if (i >= s.size())
            return t;
        const QChar c = s.at(i);
        if (c == u'{') {
            const qsizetype close = s.indexOf(u'}', i);
            if (close < 0)
                fail(ErrBadSelection, QStringLiteral("Falta \"}\" en la fórmula de selección"));
            t.type = Token::Field;
            t.text = s.mid(i, close - i + 1);
            i = close + 1;
        } else if (c == u'\'' || c == u'"') {
            t.type = Token::Text;
            t.text = readText(c);
        } else if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && i + 1 < s.size()
                                   && (s.at(i + 1).isDigit() || s.at(i + 1) == u'.'))) {
            qsizetype j = i + 1;
            while (j < s.size() && (s.at(j).isDigit() || s.at(j) == u'.'))
                ++j;
            t.type = Token::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'(') {
            t.type = Token::Open;
            ++i;
        } else if (c == u')') {
            t.type = Token::Close;
            ++i;
        } else if (c == u'=' || c == u'<' || c == u'>' || c == u'!') {
            qsizetype j = i + 1;
            if (j < s.size() && (s.at(j) == u'=' || (c == u'<' && s.at(j) == u'>')))
                ++j;
            t.type = Token::Op;
            t.text = s.mid(i, j - i);
            if (t.text == u"!=")
                t.text = QStringLiteral("<>");
            if (t.text == u"!" || t.text == u"==")
                fail(ErrBadSelection, QStringLiteral("Operador desconocido \"%1\" en la fórmula "
                                                     "de selección").arg(t.text));
            i = j;
        } else if (keywordAt(s, i, QLatin1StringView("and"))) {
            t.type = Token::And;
            i += 3;
        } else if (keywordAt(s, i, QLatin1StringView("or"))) {
            t.type = Token::Or;
            i += 2;
        } else if (keywordAt(s, i, QLatin1StringView("not"))) {
            t.type = Token::Not;
            i += 3;
        } else {
            fail(ErrBadSelection, QStringLiteral("No se entiende la fórmula de selección desde "
                                                 "\"%1\"").arg(s.mid(i, 20)));
        }
        return t;
    }

private:
    // A quoted value. A doubled quote stands for one; a single quote closes the value only
    // where the formula can go on (end, ")", AND, OR, an operator), so that an apostrophe
    // inside a name ("D'Angelo") never ends it early.
    QString readText(QChar quote)
    {
        QString out;
        ++i;
        while (i < s.size()) {
            const QChar c = s.at(i);
            if (c != quote) {
                out += c;
                ++i;
                continue;
            }
            if (i + 1 < s.size() && s.at(i + 1) == quote) {
                out += quote;
                i += 2;
                continue;
            }
            if (closesText(i + 1)) {
                ++i;
                return out;
            }
            out += c;
            ++i;
        }
        fail(ErrBadSelection, QStringLiteral("Falta la comilla de cierre en la fórmula de "
                                             "selección"));
    }

    bool closesText(qsizetype j) const
    {
        while (j < s.size() && s.at(j).isSpace())
            ++j;
        if (j >= s.size())
            return true;
        const QChar c = s.at(j);
        if (c == u')' || c == u'=' || c == u'<' || c == u'>' || c == u'!')
            return true;
        return keywordAt(s, j, QLatin1StringView("and")) || keywordAt(s, j, QLatin1StringView("or"));
    }

    const QString &s;
    qsizetype i = 0;
};

} // namespace

class SelectionParser
{
public:
    explicit SelectionParser(const QString &text)
        : lexer(text)
    {
        advance();
    }

    std::shared_ptr<Condition> parseAll()
    {
        auto tree = parseOr();
        if (current.type != Token::End)
            unexpected();
        return tree;
    }

private:
    void advance() { current = lexer.next(); }

    [[noreturn]] void unexpected() const
    {
        fail(ErrBadSelection,
             current.type == Token::End
                 ? QStringLiteral("La fórmula de selección termina antes de tiempo")
                 : QStringLiteral("No se esperaba \"%1\" en la fórmula de selección")
                       .arg(current.text.isEmpty() ? QStringLiteral("(") : current.text));
    }

    std::shared_ptr<Condition> join(Condition::Kind kind, std::shared_ptr<Condition> a,
                                    std::shared_ptr<Condition> b)
    {
        if (a->m_kind == kind) {
            a->m_children.push_back(std::move(b));
            return a;
        }
        auto node = std::make_shared<Condition>();
        node->m_kind = kind;
        node->m_children = {std::move(a), std::move(b)};
        return node;
    }

    std::shared_ptr<Condition> parseOr()
    {
        auto left = parseAnd();
        while (current.type == Token::Or) {
            advance();
            left = join(Condition::Or, left, parseAnd());
        }
        return left;
    }

    std::shared_ptr<Condition> parseAnd()
    {
        auto left = parseNot();
        while (current.type == Token::And) {
            advance();
            left = join(Condition::And, left, parseNot());
        }
        return left;
    }

    std::shared_ptr<Condition> parseNot()
    {
        if (current.type == Token::Not) {
            advance();
            auto node = std::make_shared<Condition>();
            node->m_kind = Condition::Not;
            node->m_children.push_back(parseNot());
            return node;
        }
        if (current.type == Token::Open) {
            advance();
            auto inner = parseOr();
            if (current.type != Token::Close)
                unexpected();
            advance();
            return inner;
        }
        auto node = std::make_shared<Condition>();
        node->m_kind = Condition::Compare;
        node->m_left = operand();
        if (current.type != Token::Op)
            unexpected();
        node->m_operator = current.text;
        advance();
        node->m_right = operand();
        return node;
    }

    Operand operand()
    {
        Operand o;
        switch (current.type) {
        case Token::Field:
            o.kind = Operand::Field;
            o.field = FieldRef::parse(current.text);
            if (!o.field.isValid())
                fail(ErrUnknownField, QStringLiteral("El campo %1 de la fórmula de selección no "
                                                     "es de la forma {TABLA.COLUMNA}")
                                          .arg(current.text));
            break;
        case Token::Text:
            o.value = current.text;
            break;
        case Token::Number: {
            bool whole = false;
            const qint64 n = current.text.toLongLong(&whole);
            o.value = whole ? QVariant(n) : QVariant(current.text.toDouble());
            break;
        }
        default:
            unexpected();
        }
        advance();
        return o;
    }

    Lexer lexer;
    Token current;
};

std::shared_ptr<Condition> Condition::parse(const QString &formula)
{
    if (formula.trimmed().isEmpty())
        return nullptr;
    return SelectionParser(formula).parseAll();
}

void Condition::collectFields(std::vector<FieldRef> &out) const
{
    for (const auto &child : m_children)
        child->collectFields(out);
    if (m_kind == Compare) {
        if (m_left.kind == Operand::Field)
            out.push_back(m_left.field);
        if (m_right.kind == Operand::Field)
            out.push_back(m_right.field);
    }
}

QString Condition::toSql(const ColumnSql &column, QVariantList &parameters) const
{
    switch (m_kind) {
    case And:
    case Or: {
        QStringList parts;
        for (const auto &child : m_children)
            parts << child->toSql(column, parameters);
        return u'(' + parts.join(m_kind == And ? QStringLiteral(" AND ") : QStringLiteral(" OR "))
            + u')';
    }
    case Not:
        return QStringLiteral("(NOT ") + m_children.front()->toSql(column, parameters) + u')';
    case Compare:
        break;
    }
    auto side = [&](const Operand &o) {
        if (o.kind == Operand::Field && o.field.isPart())
            fail(ErrBadSelection, QStringLiteral("La selección no puede leer parte del campo %1")
                                      .arg(o.field.text()));
        if (o.kind == Operand::Field)
            return column(o.field);
        parameters << o.value;
        return QStringLiteral("?");
    };
    const QString left = side(m_left);
    const QString right = side(m_right);
    return left + u' ' + m_operator + u' ' + right;
}

namespace {

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return v.userType() == qMetaTypeId<text::Currency>();
    }
}

double toNumber(const QVariant &v, bool *ok)
{
    if (v.userType() == qMetaTypeId<text::Currency>()) {
        *ok = true;
        return v.value<text::Currency>().toDouble();
    }
    if (isNumber(v)) {
        *ok = true;
        return v.toDouble();
    }
    return v.toString().trimmed().toDouble(ok);
}

QString toText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.userType() == qMetaTypeId<text::Currency>())
        return v.value<text::Currency>().toString();
    QString s = v.toString();
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

} // namespace

bool Condition::evaluate(const FieldValue &value) const
{
    switch (m_kind) {
    case And:
        for (const auto &child : m_children)
            if (!child->evaluate(value))
                return false;
        return true;
    case Or:
        for (const auto &child : m_children)
            if (child->evaluate(value))
                return true;
        return false;
    case Not:
        return !m_children.front()->evaluate(value);
    case Compare:
        break;
    }
    const QVariant a = m_left.kind == Operand::Field ? value(m_left.field) : m_left.value;
    const QVariant b = m_right.kind == Operand::Field ? value(m_right.field) : m_right.value;
    if (a.isNull() || b.isNull())
        return false;
    int order = 0;
    bool okA = false;
    bool okB = false;
    if (isNumber(a) || isNumber(b)) {
        const double x = toNumber(a, &okA);
        const double y = toNumber(b, &okB);
        if (okA && okB)
            order = x < y ? -1 : (x > y ? 1 : 0);
    }
    if (!(okA && okB))
        order = QString::compare(toText(a), toText(b), Qt::CaseInsensitive);
    if (m_operator == u"=")
        return order == 0;
    if (m_operator == u"<>")
        return order != 0;
    if (m_operator == u"<")
        return order < 0;
    if (m_operator == u">")
        return order > 0;
    if (m_operator == u"<=")
        return order <= 0;
    return order >= 0;
}

} // namespace report
