#include "platform/ado/fieldvalue.h"

#include "platform/ado/types.h"
#include "platform/text/currency.h"
#include "platform/text/decimal.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace ado {

namespace {

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// Numbers as texts: a point is the decimal mark; a comma is one too when there is no point.
QChar decimalMark(const QString &number)
{
    return number.contains(u',') && !number.contains(u'.') ? u',' : u'.';
}

bool parseNumber(const QString &text, double *out)
{
    QString t = text.trimmed();
    bool ok = false;
    *out = t.toDouble(&ok);
    if (!ok && decimalMark(t) == u',') {
        t.replace(u',', u'.');
        *out = t.toDouble(&ok);
    }
    return ok;
}

bool parseDate(const QString &text, QDateTime *out)
{
    static const QRegularExpression dayFirst(QStringLiteral(
        "^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QString t = text.trimmed();
    const auto m = dayFirst.match(t);
    if (m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year < 30 ? 2000 : 1900;   // the regional two-digit window
        const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!date.isValid() || !time.isValid())
            return false;
        *out = QDateTime(date, time);
        return true;
    }
    *out = QDateTime::fromString(t, Qt::ISODate);
    if (!out->isValid())
        *out = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!out->isValid()) {
        const QDate date = QDate::fromString(t, Qt::ISODate);
        if (date.isValid())
            *out = QDateTime(date, QTime(0, 0));
    }
    return out->isValid();
}

// Any value as a number: texts as parseNumber reads them, booleans as 1 and 0.
bool numberOf(const QVariant &value, double *out)
{
    if (isText(value))
        return parseNumber(value.toString(), out);
    if (value.typeId() == QMetaType::Bool) {
        *out = value.toBool() ? 1 : 0;
        return true;
    }
    bool ok = false;
    *out = value.toDouble(&ok);
    return ok;
}

// A number or a number's text as an amount, exactly (no double on the way).
bool amountFrom(const QVariant &value, text::Currency *out)
{
    bool ok = false;
    if (isText(value)) {
        QString t = value.toString().trimmed();
        if (decimalMark(t) == u',')
            t.replace(u',', u'.');
        *out = text::Currency::fromString(t, &ok);
        double v = 0;
        if (!ok && parseNumber(t, &v))
            *out = text::Currency::fromDouble(v, &ok);
        return ok;
    }
    if (value.typeId() == QMetaType::Bool) {
        *out = text::Currency::fromInteger(value.toBool() ? 1 : 0);
        return true;
    }
    *out = text::Currency::fromVariant(value, &ok);
    return ok;
}

bool isInteger(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A number or a number's text as its decimal digits, exactly: a double by the shortest text
// that reads back as it, an amount by its four places.
std::optional<text::Decimal> decimalFrom(const QVariant &value)
{
    if (isText(value)) {
        const QString t = value.toString().trimmed();
        if (const std::optional<text::Decimal> d = text::Decimal::parse(t, decimalMark(t)))
            return d;
        double v = 0;  // "1e3" and the like
        return parseNumber(t, &v) ? text::Decimal::fromDouble(v) : std::nullopt;
    }
    if (value.typeId() == QMetaType::Bool)
        return text::Decimal::fromScaled(value.toBool() ? 1 : 0, 0);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return text::Decimal::fromDouble(value.toDouble());
    bool ok = false;
    if (isInteger(value))
        return text::Decimal::fromScaled(value.toLongLong(), 0);
    const text::Currency amount = text::Currency::fromVariant(value, &ok);
    if (ok)
        return amount.toDecimal();
    return std::nullopt;
}

bool convertFieldValue(const QVariant &value, int type, QVariant *out, int scale)
{
    if (value.isNull()) {
        *out = nullValue();
        return true;
    }
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adTinyInt:
    case adBigInt: {
        // a value past the field's range is refused, as the server would refuse it
        const double low = type == adTinyInt ? 0 : type == adSmallInt ? -32768 : INT_MIN;
        const double high = type == adTinyInt ? 255 : type == adSmallInt ? 32767 : INT_MAX;
        if (value.typeId() == QMetaType::Int && type != adBigInt) {
            *out = value;
            return value.toInt() >= low && value.toInt() <= high;
        }
        double v = 0;
        if (!numberOf(value, &v) || !std::isfinite(v))
            return false;
        const double r = std::nearbyint(v);   // halves to even, as VB converts
        *out = type == adBigInt ? QVariant(qlonglong(r)) : QVariant(int(r));
        return type == adBigInt || (r >= low && r <= high);
    }
    case adCurrency:
    case adDecimal:
    case adNumeric: {
        if (type == adCurrency) {
            text::Currency amount;
            const bool ok = amountFrom(value, &amount);
            *out = amount.toVariant();
            return ok;
        }
        if (scale < 0) {
            double v = 0;
            const bool ok = numberOf(value, &v);
            *out = QVariant(v);
            return ok;
        }
        // The field holds the value as its column will: rounded to the scale, a half away
        // from zero, as SQL Server rounds into a decimal (a precision overflow is the
        // server's to refuse, when the row is written).
        const std::optional<text::Decimal> exact = decimalFrom(value);
        if (!exact)
            return false;
        const text::Decimal d = exact->rounded(scale, text::Decimal::Half::AwayFromZero);
        if (scale == 0) {
            const std::optional<qint64> whole = d.toScaled(0);
            *out = whole ? QVariant(qlonglong(*whole)) : QVariant();
            return whole.has_value();
        }
        if (scale <= text::Currency::Decimals) {
            bool ok = false;
            *out = text::Currency::fromDecimal(d, &ok).toVariant();
            return ok;
        }
        bool ok = false;
        *out = QVariant(d.toCString().toDouble(&ok));
        return ok;
    }
    case adSingle:
    case adDouble: {
        double v = 0;
        const bool ok = numberOf(value, &v);
        *out = QVariant(v);
        return ok;
    }
    case adBoolean: {
        if (!isText(value)) {
            double v = 0;
            const bool ok = numberOf(value, &v);
            *out = QVariant(v != 0);
            return ok;
        }
        const QString t = value.toString().trimmed().toLower();
        if (t == u"true" || t == u"verdadero") {
            *out = QVariant(true);
            return true;
        }
        if (t == u"false" || t == u"falso") {
            *out = QVariant(false);
            return true;
        }
        double v = 0;
        if (!parseNumber(t, &v))
            return false;
        *out = QVariant(v != 0);
        return true;
    }
    case adDate:
    case adDBDate:
    case adDBTimeStamp: {
        if (value.typeId() == QMetaType::QDateTime) {
            *out = value;
            return value.toDateTime().isValid();
        }
        if (value.typeId() == QMetaType::QDate) {
            *out = QVariant(QDateTime(value.toDate(), QTime(0, 0)));
            return value.toDate().isValid();
        }
        QDateTime date;
        if (!isText(value) || !parseDate(value.toString(), &date))
            return false;
        *out = QVariant(date);
        return true;
    }
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
        *out = value.typeId() == QMetaType::QByteArray ? value
                                                        : QVariant(value.toString().toUtf8());
        return true;
    default:
        if (isText(value)) {
            *out = value;
            return true;
        }
        if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
            const QDateTime d = value.toDateTime();
            const QString format = d.time() == QTime(0, 0) ? QStringLiteral("dd/MM/yyyy")
                                                           : QStringLiteral("dd/MM/yyyy HH:mm:ss");
            *out = QVariant(d.toString(format));
            return true;
        }
        if (value.typeId() == QMetaType::QByteArray) {
            *out = QVariant(QString::fromUtf8(value.toByteArray()));
            return true;
        }
        *out = QVariant(value.toString());
        return true;
    }
}

} // namespace

bool coerceFieldValue(QVariant *value, int type, int scale)
{
    // The usual cases first, kept as they are: a text for a text field, an int for an int, a
    // flag for a bit.
    if (isText(*value) && (type == adVarWChar || type == adVarChar || type == adChar
                           || type == adWChar || type == adLongVarChar
                           || type == adLongVarWChar)) {
        if (static_cast<const QString *>(value->constData())->isNull())
            *value = nullValue();
        return true;
    }
    if (value->typeId() == QMetaType::Int && !value->isNull() && type == adInteger)
        return true;
    if (value->typeId() == QMetaType::Bool && !value->isNull() && type == adBoolean)
        return true;
    QVariant converted;
    const bool ok = convertFieldValue(*value, type, &converted, scale);
    *value = std::move(converted);
    return ok;
}

} // namespace ado
