#include "platform/ado/sqlite/functions/sqliteconvert.h"

#include "platform/ado/sqlite/functions/sqlitedates.h"
#include "platform/ado/sqlite/functions/sqlitedecimal.h"
#include "platform/ado/sqlite/sqlitevalues.h"
#include "platform/ado/types.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace ado::sqlite {

namespace {

struct Target
{
    enum Kind { Integer, Decimal, Float, Bit, Text, DateTime, Unknown } kind = Unknown;
    QString name;    // upper case, without length
    int length = -1; // text length when given
    int precision = 18;
    int scale = 0;
};

Target targetOf(const QString &typeName)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*\\[?([A-Za-z]+)\\]?\\s*"
                       "(?:\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    Target t;
    const auto m = re.match(typeName);
    if (!m.hasMatch())
        return t;
    t.name = m.captured(1).toUpper();
    const QString len = m.captured(2);
    if (t.name == u"INT" || t.name == u"INTEGER" || t.name == u"SMALLINT"
        || t.name == u"TINYINT" || t.name == u"BIGINT") {
        t.kind = Target::Integer;
    } else if (t.name == u"NUMERIC" || t.name == u"DECIMAL" || t.name == u"MONEY"
               || t.name == u"SMALLMONEY") {
        t.kind = Target::Decimal;
        if (t.name == u"MONEY" || t.name == u"SMALLMONEY") {
            t.precision = t.name == u"MONEY" ? 19 : 10;
            t.scale = 4;
        } else {
            t.precision = len.isEmpty() ? 18 : len.toInt();
            t.scale = m.captured(3).toInt();
        }
    } else if (t.name == u"FLOAT" || t.name == u"REAL") {
        t.kind = Target::Float;
    } else if (t.name == u"BIT") {
        t.kind = Target::Bit;
    } else if (t.name == u"VARCHAR" || t.name == u"NVARCHAR" || t.name == u"CHAR"
               || t.name == u"NCHAR" || t.name == u"TEXT" || t.name == u"NTEXT") {
        t.kind = Target::Text;
        // Without a length SQL Server takes 30; MAX means no limit.
        t.length = len.isEmpty() ? 30 : (len.compare(u"max", Qt::CaseInsensitive) == 0
                                              ? -1 : len.toInt());
    } else if (t.name == u"DATETIME" || t.name == u"SMALLDATETIME" || t.name == u"DATE"
               || t.name == u"DATETIME2") {
        t.kind = Target::DateTime;
    }
    return t;
}

QString numberText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Double) {
        const double v = value.toDouble();
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
            return QString::number(qint64(v));
        return QString::number(v, 'g', 15);
    }
    return value.toString();
}

// A text as money reads it: a currency symbol before the number (before or after its sign)
// and thousands separators: '$2.56', '-¥4.91', '€ 1,234.50'.
QString moneyDigits(QString t)
{
    QString sign;
    const auto takeSign = [&]() {
        if (sign.isEmpty() && !t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
            sign = t.left(1);
            t = t.mid(1).trimmed();
        }
    };
    takeSign();
    if (!t.isEmpty() && t[0].category() == QChar::Symbol_Currency)
        t = t.mid(1).trimmed();
    takeSign();
    return sign + t.remove(u',');
}

QVariant fail(QString *error, int *nativeError, int native, const QString &text)
{
    *error = text;
    *nativeError = native;
    return QVariant();
}

QVariant overflow(QString *error, int *nativeError, const QString &type)
{
    return fail(error, nativeError, 8115,
                QStringLiteral("Arithmetic overflow error converting expression to data type "
                               "%1.").arg(type.toLower()));
}

QVariant stored(const Decimal &d)
{
    if (d.scale == 0 && digitCount(d) <= 18)
        return QVariant(qint64(d.units));
    if (digitCount(d) <= 15)
        return QVariant(decimalText(d).toDouble());
    return QVariant(decimalText(d).toLatin1());  // a BLOB, as the decimal functions keep it
}

bool decimalOfVariant(const QVariant &value, Decimal *out)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        out->units = value.toLongLong();
        out->scale = 0;
        return true;
    case QMetaType::Double:
        return decimalOf(value.toDouble(), out);
    default:
        return parseDecimal(value.toString(), out);
    }
}

// Three digits of exponent, as SQL Server writes floats: 1.2345679e+003.
QString floatText(double v, int digits)
{
    QString t = QString::number(v, 'e', digits - 1);
    const qsizetype e = t.indexOf(u'e');
    if (e >= 0) {
        const QString sign = t.mid(e + 1, 1);
        const QString exponent = t.mid(e + 2).rightJustified(3, u'0');
        t = t.left(e + 1) + sign + exponent;
    }
    return t;
}

// CONVERT(VARCHAR, float) with style 0: six significant digits, plain when they allow it.
QString floatStyle0(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    const double magnitude = std::fabs(v);
    if (magnitude >= 1e-4 && magnitude < 1e6)
        return QString::number(v, 'g', 6);
    return floatText(v, 6).replace(QRegularExpression(QStringLiteral("0+e")),
                                   QStringLiteral("e")).replace(QStringLiteral(".e"),
                                                                QStringLiteral("e"));
}

QString withThousands(const QString &plain)
{
    const qsizetype point = plain.indexOf(u'.');
    QString whole = point < 0 ? plain : plain.left(point);
    const QString rest = point < 0 ? QString() : plain.mid(point);
    const bool negative = whole.startsWith(u'-');
    if (negative)
        whole.remove(0, 1);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, u',');
    return (negative ? QStringLiteral("-") : QString()) + whole + rest;
}

// A number as text by its source type and CONVERT's style; a null QString when the source
// type says nothing special.
QString numberBySource(const QVariant &value, const QString &source, int style)
{
    const QString base = source.section(u'(', 0, 0);
    if (base == u"MONEY" || base == u"SMALLMONEY") {
        Decimal d;
        if (!decimalOfVariant(value, &d))
            return QString();
        if (style == 2)
            return decimalText(rounded(d, 4), 4);
        const QString plain = decimalText(rounded(d, 2), 2);
        return style == 1 ? withThousands(plain) : plain;
    }
    if (base == u"DECIMAL") {
        Decimal d;
        if (!decimalOfVariant(value, &d))
            return QString();
        const int scale = source.section(u',', 1).section(u')', 0, 0).toInt();
        return decimalText(rounded(d, scale), scale);
    }
    if (base == u"FLOAT" && value.typeId() != QMetaType::QString) {
        const double v = value.toDouble();
        switch (style) {
        case 1: return floatText(v, 8);
        case 2: return floatText(v, 16);
        case 3: return floatText(v, 17);
        default: return floatStyle0(v);
        }
    }
    return QString();
}

} // namespace

QVariant convertValue(const QString &typeName, const QVariant &value, int style,
                      QString *error, int *nativeError, const QString &source)
{
    if (value.isNull())
        return nullValue();
    const Target target = targetOf(typeName);
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    switch (target.kind) {
    case Target::Integer: {
        qint64 v = 0;
        if (!isText) {
            Decimal d;
            if (value.typeId() == QMetaType::Double && !decimalOf(value.toDouble(), &d))
                return overflow(error, nativeError, target.name);
            if (value.typeId() != QMetaType::Double)
                decimalOfVariant(value, &d);
            // money rounds to a whole number, decimals and floats lose their fraction
            const bool money = source.startsWith(u"MONEY") || source.startsWith(u"SMALLMONEY");
            Decimal whole = rounded(d, 0);
            if (!money) {
                whole = d;
                for (; whole.scale > 0; --whole.scale)
                    whole.units /= 10;
            }
            if (whole.units > std::numeric_limits<qint64>::max()
                || whole.units < std::numeric_limits<qint64>::min())
                return overflow(error, nativeError, target.name);
            v = qint64(whole.units);
        } else if (source.startsWith(u"DATETIME") || source == u"SMALLDATETIME") {
            // the day number from 1 Jan 1900, a time from noon on counting as the next day
            QDateTime date;
            if (!parseIsoDateTime(text, &date))
                return fail(error, nativeError, 241,
                            QStringLiteral("Conversion failed when converting date and/or time "
                                           "from character string."));
            const double days = double(date.date().toJulianDay()
                                       - QDate(1900, 1, 1).toJulianDay())
                + date.time().msecsSinceStartOfDay() / 864e5;
            v = qint64(std::floor(days + 0.5));
        } else {
            const QString t = text.trimmed();
            bool ok = t.isEmpty();
            if (!ok)
                v = t.toLongLong(&ok);
            if (!ok) {
                return fail(error, nativeError, native::Conversion,
                            QStringLiteral("Conversion failed when converting the varchar value "
                                           "'%1' to data type %2.")
                                .arg(text, target.name.toLower()));
            }
        }
        const qint64 low = target.name == u"TINYINT" ? 0
            : target.name == u"SMALLINT" ? -32768
            : target.name == u"BIGINT" ? std::numeric_limits<qint64>::min() : -2147483648LL;
        const qint64 high = target.name == u"TINYINT" ? 255
            : target.name == u"SMALLINT" ? 32767
            : target.name == u"BIGINT" ? std::numeric_limits<qint64>::max() : 2147483647LL;
        if ((v < low || v > high) && (target.name == u"SMALLINT" || target.name == u"TINYINT")) {
            return fail(error, nativeError, 220,
                        QStringLiteral("Arithmetic overflow error for data type %1, value = %2.")
                            .arg(target.name.toLower()).arg(v));
        }
        if (v < low || v > high)
            return overflow(error, nativeError, target.name);
        return QVariant(v);
    }
    case Target::Decimal: {
        Decimal d;
        bool ok = false;
        if (isText) {
            const QString t = target.name.endsWith(u"MONEY") ? moneyDigits(text.trimmed())
                                                             : text.trimmed();
            ok = parseDecimal(t, &d);
            if (!ok && t.isEmpty() && target.scale == 4 && target.name.endsWith(u"MONEY")) {
                d = Decimal();
                ok = true;  // an empty text is money 0
            }
        } else {
            ok = decimalOfVariant(value, &d);
        }
        if (!ok && target.name.endsWith(u"MONEY")) {
            return fail(error, nativeError, 235,
                        QStringLiteral("Cannot convert a char value to %1. The char value has "
                                       "incorrect syntax.").arg(target.name.toLower()));
        }
        if (!ok) {
            return fail(error, nativeError, native::ConversionFailed,
                        QStringLiteral("Error converting data type varchar to %1.")
                            .arg(target.name.toLower()));
        }
        const Decimal r = rounded(d, target.scale);
        if (digitCount(r) - r.scale > target.precision - target.scale
            || (target.name == u"SMALLMONEY" && (r.units > 2147483647 || r.units < -2147483648LL))
            || (target.name == u"MONEY" && (r.units > std::numeric_limits<qint64>::max()
                                            || r.units < std::numeric_limits<qint64>::min())))
            return overflow(error, nativeError, target.name);
        return stored(r);
    }
    case Target::Float: {
        if (!isText)
            return QVariant(value.toDouble());
        const QString t = text.trimmed();
        if (t.isEmpty() && target.kind == Target::Float)
            return QVariant(0.0);
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok) {
            return fail(error, nativeError, native::ConversionFailed,
                        QStringLiteral("Error converting data type varchar to %1.")
                            .arg(target.name.toLower()));
        }
        return QVariant(v);
    }
    case Target::Bit: {
        if (!isText)
            return QVariant(qint64(value.toDouble() != 0 ? 1 : 0));
        const QString t = text.trimmed();
        if (t.compare(u"true", Qt::CaseInsensitive) == 0)
            return QVariant(qint64(1));
        if (t.compare(u"false", Qt::CaseInsensitive) == 0)
            return QVariant(qint64(0));
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok) {
            return fail(error, nativeError, native::Conversion,
                        QStringLiteral("Conversion failed when converting the varchar value '%1' "
                                       "to data type bit.").arg(text));
        }
        return QVariant(qint64(v != 0 ? 1 : 0));
    }
    case Target::Text: {
        QString out;
        QDateTime date;
        if (isText && style >= 0 && isStoredDateTime(text) && parseIsoDateTime(text, &date)) {
            if (!formatDateStyle(date, style, &out)) {
                return fail(error, nativeError, 281,
                            QStringLiteral("%1 is not a valid style number when converting from "
                                           "datetime to a character string.").arg(style));
            }
        } else if (isText && (source.startsWith(u"DATETIME") || source == u"SMALLDATETIME"
                              || source == u"DATE")) {
            if (!isStoredDateTime(text) || !parseIsoDateTime(text, &date)
                || !formatDateStyle(date, style < 0 ? (source == u"DATE" ? 23 : 0) : style,
                                    &out))
                out = text;
        } else {
            out = isText ? text : numberBySource(value, source, style);
            if (out.isNull() && value.typeId() == QMetaType::QByteArray)
                out = QString::fromUtf8(value.toByteArray());
            else if (out.isNull())
                out = numberText(value);
        }
        if (target.length >= 0 && out.size() > target.length)
            out.truncate(target.length);
        return QVariant(out);
    }
    case Target::DateTime: {
        QDateTime date;
        bool noSuchDay = false;
        const bool fromDate = source.startsWith(u"DATETIME") || source == u"SMALLDATETIME"
            || source == u"DATE";
        if (!isText && target.name != u"DATE" && value.typeId() != QMetaType::QByteArray) {
            // a number is days from 1 Jan 1900, its fraction a part of a day
            date = QDateTime(QDate(1900, 1, 1), QTime(0, 0))
                       .addMSecs(qint64(std::llround(value.toDouble() * 864e5)));
        } else if ((!isText || !parseDateStyle(text, style, &date, &noSuchDay)) && !noSuchDay) {
            // a day no calendar has stays invalid: out of range below, as SQL Server has it
            return fail(error, nativeError, 241,
                        QStringLiteral("Conversion failed when converting date and/or time from "
                                       "character string."));
        }
        if (target.name == u"DATE")
            date.setTime(QTime(0, 0));
        if (target.name == u"SMALLDATETIME")
            date = toMinute(date);
        if (!inDateRange(date, target.name)) {
            const QString from = fromDate ? source.toLower()
                                 : isText ? QStringLiteral("varchar")
                                          : QStringLiteral("numeric");
            return fail(error, nativeError, 242,
                        QStringLiteral("The conversion of a %1 data type to a %2 data type "
                                       "resulted in an out-of-range value.")
                            .arg(from, target.name.toLower()));
        }
        return QVariant(isoText(date));
    }
    case Target::Unknown:
        break;
    }
    return fail(error, nativeError, 243,
                QStringLiteral("Type %1 is not a defined system type.").arg(typeName.trimmed()));
}

} // namespace ado::sqlite
