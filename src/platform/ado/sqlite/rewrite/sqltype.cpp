#include "platform/ado/sqlite/rewrite/sqltype.h"

namespace ado::rewrite {

namespace {

int number(QStringView s, bool *isMax)
{
    const QStringView t = s.trimmed();
    if (t.compare(u"MAX", Qt::CaseInsensitive) == 0) {
        *isMax = true;
        return -1;
    }
    return t.toInt();
}

} // namespace

SqlType SqlType::of(Kind kind, int length, int scale)
{
    SqlType t;
    t.kind = kind;
    t.length = length;
    t.scale = scale;
    return t;
}

SqlType SqlType::fromDeclaration(QStringView declaration)
{
    QStringView d = declaration.trimmed();
    const qsizetype open = d.indexOf(u'(');
    QStringView base = (open < 0 ? d : d.left(open)).trimmed();
    // "VARCHAR(15) COLLATE CI_AS", "INTEGER PRIMARY KEY": only the first word names the type
    const qsizetype blank = base.indexOf(u' ');
    if (blank > 0 && base.left(blank).compare(u"DOUBLE", Qt::CaseInsensitive) != 0)
        base = base.left(blank);
    if (base.startsWith(u'[') && base.endsWith(u']'))
        base = base.sliced(1, base.size() - 2);
    bool isMax = false;
    int first = -1;
    int second = 0;
    if (open >= 0) {
        const qsizetype close = d.indexOf(u')', open);
        const QStringView args = d.mid(open + 1, (close < 0 ? d.size() : close) - open - 1);
        const qsizetype comma = args.indexOf(u',');
        first = number(comma < 0 ? args : args.left(comma), &isMax);
        if (comma >= 0)
            second = args.mid(comma + 1).trimmed().toInt();
    }
    auto is = [&base](QStringView name) {
        return base.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (is(u"VARCHAR") || is(u"CHAR") || is(u"TEXT")) {
        SqlType t = of(Text, isMax || is(u"TEXT") ? -1 : (first < 0 ? 1 : first));
        t.fixed = is(u"CHAR");
        return t;
    }
    if (is(u"NVARCHAR") || is(u"NCHAR") || is(u"NTEXT") || is(u"SYSNAME")) {
        SqlType t = of(NText, isMax || is(u"NTEXT") ? -1 : is(u"SYSNAME") ? 128
                                                                          : (first < 0 ? 1 : first));
        t.fixed = is(u"NCHAR");
        return t;
    }
    if (is(u"INT") || is(u"INTEGER"))
        return of(Integer, 10);
    if (is(u"SMALLINT"))
        return of(Integer, 5);
    if (is(u"TINYINT"))
        return of(Integer, 3);
    if (is(u"BIGINT"))
        return of(BigInt, 19);
    if (is(u"BIT"))
        return of(Bit);
    if (is(u"MONEY"))
        return of(Money, 19, 4);
    if (is(u"SMALLMONEY")) {
        SqlType t = of(Money, 10, 4);
        t.small = true;
        return t;
    }
    if (is(u"DECIMAL") || is(u"NUMERIC") || is(u"DEC"))
        return of(Decimal, first < 0 ? 18 : first, open < 0 ? 0 : second);
    if (is(u"FLOAT") || is(u"REAL") || is(u"DOUBLE") || is(u"DOUBLE PRECISION"))
        return of(Float);
    if (is(u"DATE"))
        return of(Date);
    if (is(u"SMALLDATETIME"))
        return of(SmallDateTime);
    if (is(u"DATETIME") || is(u"DATETIME2"))
        return of(DateTime);
    if (is(u"IMAGE") || is(u"VARBINARY") || is(u"BINARY") || is(u"BLOB"))
        return of(Binary);
    return SqlType();
}

int SqlType::precedence() const
{
    switch (kind) {
    case DateTime: return 12;
    case SmallDateTime: return 11;
    case Date: return 10;
    case Float: return 9;
    case Decimal: return 8;
    case Money: return 7;
    case BigInt: return 6;
    case Integer: return 5;
    case Bit: return 4;
    case NText: return 3;
    case Text: return 2;
    case Binary: return 1;
    case Unknown: return 0;
    }
    return 0;
}

QString SqlType::name() const
{
    switch (kind) {
    case Text:
        return length < 0 ? QStringLiteral("VARCHAR(MAX)")
                          : QStringLiteral("%1(%2)").arg(fixed ? u"CHAR" : u"VARCHAR").arg(length);
    case NText:
        return length < 0 ? QStringLiteral("NVARCHAR(MAX)")
                          : QStringLiteral("%1(%2)").arg(fixed ? u"NCHAR" : u"NVARCHAR")
                                .arg(length);
    case Bit: return QStringLiteral("BIT");
    case Integer:
        return length == 3 ? QStringLiteral("TINYINT")
            : length == 5  ? QStringLiteral("SMALLINT") : QStringLiteral("INT");
    case BigInt: return QStringLiteral("BIGINT");
    case Decimal: return QStringLiteral("DECIMAL(%1,%2)").arg(length).arg(scale);
    case Money: return small ? QStringLiteral("SMALLMONEY") : QStringLiteral("MONEY");
    case Float: return QStringLiteral("FLOAT");
    case Date: return QStringLiteral("DATE");
    case SmallDateTime: return QStringLiteral("SMALLDATETIME");
    case DateTime: return QStringLiteral("DATETIME");
    case Binary: return QStringLiteral("VARBINARY(MAX)");
    case Unknown: break;
    }
    return QString();
}

SqlType SqlType::asDecimal() const
{
    switch (kind) {
    case Decimal: return *this;
    case Money: return of(Decimal, small ? 10 : 19, 4);
    case Integer: return of(Decimal, length > 0 ? length : 10, 0);
    case BigInt: return of(Decimal, 19, 0);
    case Bit: return of(Decimal, 1, 0);
    default: return SqlType();
    }
}

namespace {

// decimal(p, s) past 38 digits: the whole part is kept and the scale gives way, down to 6
// places (less only when it had less).
SqlType capped(int precision, int scale)
{
    if (precision > 38) {
        const int whole = precision - scale;
        scale = whole < 32 ? 38 - whole : qMin(scale, 6);
        precision = 38;
    }
    return SqlType::of(SqlType::Decimal, precision, qMax(scale, 0));
}

} // namespace

SqlType arithmetic(const SqlType &a, QChar op, const SqlType &b)
{
    if (!a.known() || !b.known() || a.isText() || b.isText())
        return dominant(a, b);
    if (a.kind == SqlType::Float || b.kind == SqlType::Float)
        return SqlType::of(SqlType::Float);
    if (a.kind == SqlType::Decimal || b.kind == SqlType::Decimal) {
        const SqlType x = a.asDecimal();
        const SqlType y = b.asDecimal();
        if (!x.known() || !y.known())
            return dominant(a, b);
        const int p1 = x.length, s1 = x.scale, p2 = y.length, s2 = y.scale;
        switch (op.unicode()) {
        case u'*':
            return capped(p1 + p2 + 1, s1 + s2);
        case u'/': {
            const int scale = qMax(6, s1 + p2 + 1);
            return capped(p1 - s1 + s2 + scale, scale);
        }
        case u'%': {
            const int scale = qMax(s1, s2);
            return SqlType::of(SqlType::Decimal, qMin(38, qMin(p1 - s1, p2 - s2) + scale), scale);
        }
        default: {
            const int scale = qMax(s1, s2);
            const int whole = qMax(p1 - s1, p2 - s2);
            if (whole + scale + 1 <= 38)
                return SqlType::of(SqlType::Decimal, whole + scale + 1, scale);
            return SqlType::of(SqlType::Decimal, 38, qMax(0, 38 - whole - 1));
        }
        }
    }
    if (a.kind == SqlType::Money || b.kind == SqlType::Money)
        return a.kind == SqlType::Money ? a : b;
    if (a.isWhole() && b.isWhole())
        return a.kind == SqlType::BigInt || b.kind == SqlType::BigInt
            ? SqlType::of(SqlType::BigInt, 19) : SqlType::of(SqlType::Integer, 10);
    return dominant(a, b);
}

SqlType dominant(const SqlType &a, const SqlType &b)
{
    if (!a.known())
        return b.isText() ? SqlType() : b;
    if (!b.known())
        return a.isText() ? SqlType() : a;
    if ((a.kind == SqlType::Decimal && b.asDecimal().known())
        || (b.kind == SqlType::Decimal && a.asDecimal().known())) {
        // the wider of the two: room for both whole parts and both scales
        const SqlType x = a.asDecimal();
        const SqlType y = b.asDecimal();
        const int scale = qMax(x.scale, y.scale);
        const int whole = qMax(x.length - x.scale, y.length - y.scale);
        return SqlType::of(SqlType::Decimal, qMin(38, whole + scale), scale);
    }
    if (a.kind == SqlType::Integer && b.kind == SqlType::Integer)
        return a.length >= b.length ? a : b;
    if (a.isText() && b.isText()) {
        const SqlType::Kind kind = a.kind == SqlType::NText || b.kind == SqlType::NText
            ? SqlType::NText : SqlType::Text;
        const int length = a.length < 0 || b.length < 0 ? -1 : a.length + b.length;
        return SqlType::of(kind, length);
    }
    return a.precedence() >= b.precedence() ? a : b;
}

} // namespace ado::rewrite
