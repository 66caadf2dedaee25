#pragma once

// Small readers and rules the type pass shares among its files.

#include "platform/ado/sqlite/rewrite/collation.h"
#include "platform/ado/sqlite/rewrite/dateliteral.h"
#include "platform/ado/sqlite/rewrite/sqlkeyword.h"
#include "platform/ado/sqlite/rewrite/sqltype.h"
#include "platform/ado/sqlite/rewrite/statementtext.h"
#include "platform/ado/sqlite/rewrite/storedvalue.h"

#include <limits>

namespace ado::rewrite {

namespace {

inline bool isOperator(const StatementText &s, int k, QStringView op)
{
    return s.kindAt(k) == TokenKind::Operator && s.textAt(k) == op;
}

inline bool isStringLiteral(const StatementText &s, int k)
{
    return s.kindAt(k) == TokenKind::String || s.kindAt(k) == TokenKind::NString;
}

inline bool functionKeyword(Keyword keyword)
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

inline bool oneOf(QStringView name, std::initializer_list<QStringView> names)
{
    for (QStringView n : names) {
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

inline bool endsSelectList(const StatementText &s, int k)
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
inline QString quotedName(const QString &name)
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
inline QString canonicalTypeName(const QString &name)
{
    if (name == u"DOUBLEPRECISION")
        return QStringLiteral("FLOAT");
    if (name == u"DEC" || name.startsWith(u"DEC("))
        return QStringLiteral("DECIMAL") + name.mid(3);
    return name;
}

// A number written with more significant digits than a double holds (15) that is no integer
// SQLite holds exactly.
inline bool beyondDouble(QStringView number)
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
inline bool replacementConverts(const SqlType &a, const SqlType &b)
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

inline bool isWholeNumber(const SqlType &t)
{
    return t.kind == SqlType::Integer || t.kind == SqlType::BigInt;
}

// The range of an integer type.
inline std::pair<qint64, qint64> wholeRange(const SqlType &t)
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
inline QString numberOfLiteral(QStringView literal, const SqlType &to)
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
inline SqlType numeric(const SqlType &t)
{
    return t.known() && !t.isText() ? t : SqlType();
}

} // namespace

} // namespace ado::rewrite
