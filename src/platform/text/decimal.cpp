#include "platform/text/decimal.h"

#include <QLocale>

#include <limits>

namespace text {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool allZeros(QStringView digits)
{
    for (QChar c : digits) {
        if (c != u'0')
            return false;
    }
    return true;
}

// "0" for no digits at all.
QString withoutLeadingZeros(const QString &digits)
{
    if (digits.isEmpty())
        return QStringLiteral("0");
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits.at(i) == u'0')
        ++i;
    return digits.mid(i);
}

// Adds one unit in the last place of a string of digits.
QString incremented(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits.at(i) != u'9') {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    return u'1' + digits;
}

bool isGroupedWhole(QStringView whole, QChar group)
{
    const QList<QStringView> groups = whole.split(group);
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3)
            return false;
    }
    return true;
}

} // namespace

std::optional<Decimal> Decimal::fromDouble(double value, int significantDigits)
{
    if (!qIsFinite(value))
        return std::nullopt;
    // "d.ddde±x" holds the digits and where the point goes; its precision counts the digits
    // after the first.
    const int precision = significantDigits == QLocale::FloatingPointShortest
                              ? significantDigits
                              : qMax(0, significantDigits - 1);
    const QString text = QString::number(value, 'e', precision);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = text.left(e);
    const int exponent = text.mid(e + 1).toInt();
    Decimal result;
    result.m_negative = mantissa.startsWith(u'-');
    if (result.m_negative)
        mantissa.remove(0, 1);
    mantissa.remove(u'.');
    const qsizetype pointAt = 1 + exponent; // digits before the point
    if (pointAt <= 0) {
        result.m_fraction = QString(-pointAt, u'0') + mantissa;
    } else if (pointAt >= mantissa.size()) {
        result.m_whole = mantissa + QString(pointAt - mantissa.size(), u'0');
    } else {
        result.m_whole = mantissa.left(pointAt);
        result.m_fraction = mantissa.mid(pointAt);
    }
    result.m_whole = withoutLeadingZeros(result.m_whole);
    if (result.isZero())
        result.m_negative = false;
    return result;
}

Decimal Decimal::fromScaled(qint64 value, int scale)
{
    Decimal result;
    result.m_negative = value < 0;
    // Through the unsigned magnitude: -INT64_MIN does not fit a qint64.
    const quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude);
    if (digits.size() <= scale)
        digits = QString(scale - digits.size() + 1, u'0') + digits;
    result.m_whole = withoutLeadingZeros(digits.left(digits.size() - scale));
    result.m_fraction = digits.right(scale);
    return result;
}

std::optional<Decimal> Decimal::parse(QStringView text, QChar point, QChar group)
{
    text = text.trimmed();
    Decimal result;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        result.m_negative = text.startsWith(u'-');
        text = text.mid(1);
    }
    const qsizetype pointAt = text.indexOf(point);
    const QStringView whole = pointAt < 0 ? text : text.left(pointAt);
    const QStringView fraction = pointAt < 0 ? QStringView() : text.mid(pointAt + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    QString wholeDigits;
    for (QChar c : whole) {
        if (isDigit(c))
            wholeDigits += c;
        else if (group.isNull() || c != group)
            return std::nullopt;
    }
    if (wholeDigits.size() != whole.size() && !isGroupedWhole(whole, group))
        return std::nullopt;
    for (QChar c : fraction) {
        if (!isDigit(c))
            return std::nullopt;
    }
    result.m_whole = withoutLeadingZeros(wholeDigits);
    result.m_fraction = fraction.toString();
    if (result.isZero())
        result.m_negative = false;
    return result;
}

bool Decimal::isZero() const
{
    return allZeros(m_whole) && allZeros(m_fraction);
}

Decimal Decimal::rounded(int decimals, Half half) const
{
    Decimal result = *this;
    if (m_fraction.size() <= decimals) {
        result.m_fraction += QString(decimals - m_fraction.size(), u'0');
        return result;
    }
    const QString dropped = m_fraction.mid(decimals);
    QString kept = m_whole + m_fraction.left(decimals);
    bool up = dropped.at(0) > u'5';
    if (dropped.at(0) == u'5') {
        const bool moreThanHalf = !allZeros(QStringView(dropped).mid(1));
        const bool lastIsOdd = (kept.back().unicode() - u'0') % 2 == 1;
        up = moreThanHalf || lastIsOdd || half == Half::AwayFromZero;
    }
    if (up)
        kept = incremented(kept);
    result.m_whole = withoutLeadingZeros(kept.left(kept.size() - decimals));
    result.m_fraction = kept.right(decimals);
    if (result.isZero())
        result.m_negative = false;
    return result;
}

Decimal Decimal::trimmed() const
{
    Decimal result = *this;
    while (result.m_fraction.endsWith(u'0'))
        result.m_fraction.chop(1);
    return result;
}

std::optional<qint64> Decimal::toScaled(int scale) const
{
    const Decimal r = rounded(scale);
    const QString digits = withoutLeadingZeros(r.m_whole + r.m_fraction);
    bool ok = false;
    const quint64 magnitude = digits.toULongLong(&ok);
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (r.m_negative ? 1 : 0);
    if (!ok || magnitude > limit)
        return std::nullopt;
    return r.m_negative ? qint64(0 - magnitude) : qint64(magnitude);
}

QString Decimal::toString(QChar point, QChar group) const
{
    QString whole = m_whole;
    if (!group.isNull()) {
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, group);
    }
    QString text = whole;
    if (m_negative)
        text.prepend(u'-');
    if (!m_fraction.isEmpty())
        text += point + m_fraction;
    return text;
}

} // namespace text
