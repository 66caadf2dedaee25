/*
 * Converts one value to a SQL Server type given by name. convertValue has targetOf turn the name
 * into a kind, and the switch holds the rule for each kind; numbers come back as qint64 or double,
 * dates as ISO text. Since dates are held as text, the text branch has to recognise a stored date
 * before a style can apply to it. Every refusal leaves through fail, which fills both error
 * outputs and returns an invalid value.
 */
#include "platform/ado/sqlite/sqliteconvert.h"

#include "platform/ado/sqlite/sqlitedates.h"
#include "platform/ado/sqlite/sqlitevalues.h"
#include "platform/ado/types.h"

#include <QRegularExpression>

#include <cmath>

namespace ado::sqlite {

namespace {

// A length of -1 means no cut: the non-text types keep it and MAX sets it.
struct Target
{
    enum Kind { Integer, Decimal, Float, Bit, Text, DateTime, Unknown } kind = Unknown;
    QString name;    // upper case, without length
    int length = -1; // text length when given
};

// A name that the pattern or the comparisons do not accept leaves kind at Unknown, which
// convertValue turns into error 243. "[varchar](20)" gives VARCHAR with length 20; in "decimal(10,
// 2)" the scale is matched but not captured, so that the name is still accepted.
Target targetOf(const QString &typeName)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*\\[?([A-Za-z]+)\\]?\\s*"
                       "(?:\\(\\s*(\\w+)\\s*(?:,\\s*\\d+\\s*)?\\))?\\s*$"));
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

// Whole doubles below 1e15 go through qint64, so 3.0 gives "3" without fraction or exponent, and
// the bound keeps the cast in range. Other doubles get 15 significant digits, which turns 0.1 +
// 0.2 into "0.3".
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

QVariant fail(QString *error, int *nativeError, int native, const QString &text)
{
    *error = text;
    *nativeError = native;
    return QVariant();
}

} // namespace

QVariant convertValue(const QString &typeName, const QVariant &value, int style,
                      QString *error, int *nativeError)
{
    // Tested before the type name is read, so a null converts even when the type is unknown.
    if (value.isNull())
        return nullValue();
    const Target target = targetOf(typeName);
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    switch (target.kind) {
    case Target::Integer: {
        if (!isText)
            return QVariant(qint64(std::trunc(value.toDouble())));
        const QString t = text.trimmed();
        if (t.isEmpty())
            return QVariant(qint64(0));
        bool ok = false;
        // Only whole numbers pass: "12.5" fails here, and so does a value beyond 64 bits.
        const qint64 v = t.toLongLong(&ok);
        if (!ok) {
            return fail(error, nativeError, native::Conversion,
                        QStringLiteral("Conversion failed when converting the varchar value '%1' "
                                       "to data type %2.").arg(text, target.name.toLower()));
        }
        return QVariant(v);
    }
    case Target::Decimal:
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
        // A style matters only for text in the stored date form; on other text it is ignored. With
        // style -1 even a stored date is kept as it stands.
        if (isText && style >= 0 && isStoredDateTime(text) && parseIsoDateTime(text, &date)) {
            if (!formatDateStyle(date, style, &out)) {
                return fail(error, nativeError, 281,
                            QStringLiteral("%1 is not a valid style number when converting from "
                                           "datetime to a character string.").arg(style));
            }
        } else if (value.typeId() == QMetaType::QByteArray) {
            out = QString::fromUtf8(value.toByteArray());
        } else {
            out = isText ? text : numberText(value);
        }
        // The cut comes after formatting: VARCHAR(10) with style 120 keeps the "2024-03-05" of
        // "2024-03-05 14:30:00".
        if (target.length >= 0 && out.size() > target.length)
            out.truncate(target.length);
        return QVariant(out);
    }
    case Target::DateTime: {
        QDateTime date;
        if (!isText || !parseDateStyle(text, style, &date)) {
            return fail(error, nativeError, 241,
                        QStringLiteral("Conversion failed when converting date and/or time from "
                                       "character string."));
        }
        if (target.name == u"DATE")
            date.setTime(QTime(0, 0));
        return QVariant(isoText(date));
    }
    // The other cases all return inside the switch, so only an unknown type reaches the error
    // below.
    case Target::Unknown:
        break;
    }
    return fail(error, nativeError, 243,
                QStringLiteral("Type %1 is not a defined system type.").arg(typeName.trimmed()));
}

} // namespace ado::sqlite
