/*
 * Does fixed-point arithmetic on amounts by widening raw counts to 128 bits, computing there, and
 * narrowing back only after a range test. Conversions with an ok argument report failure through
 * it and give zero, while fromInteger, rounded() and the operators throw through checked. Text,
 * doubles and decimals all meet in fromDecimal, and whole numbers from a variant in fromWhole.
 * Products of two amounts, quotients and rounded() share dividedHalfEven as their one rounding
 * rule.
 */
#include "platform/text/currency.h"

#include <limits>
#include <stdexcept>

namespace text {

namespace {

using Wide = __int128;

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

bool fits(Wide raw)
{
    return raw <= std::numeric_limits<qint64>::max() && raw >= std::numeric_limits<qint64>::min();
}

Currency checked(Wide raw)
{
    if (!fits(raw))
        throw std::overflow_error("Desbordamiento");
    return Currency::fromRaw(qint64(raw));
}

Currency fromWhole(Wide whole, bool *ok)
{
    const Wide raw = whole * Currency::Scale;
    setOk(ok, fits(raw));
    return fits(raw) ? Currency::fromRaw(qint64(raw)) : Currency();
}

// numerator / denominator to the nearest integer, a half going to the even one.
Wide dividedHalfEven(Wide numerator, Wide denominator)
{
    if (denominator == 0)
        throw std::domain_error("División por cero");
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide quotient = numerator / denominator; // truncated toward zero
    const Wide remainder = numerator % denominator;
    const Wide twice = 2 * (remainder < 0 ? -remainder : remainder);
    // The remainder gives the direction, as the quotient may be 0: -6 / 10 truncates to 0 with
    // remainder -6 and becomes -1. On a tie, 25 / 10 stays 2 and 35 / 10 becomes 4.
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += remainder < 0 ? -1 : 1;
    return quotient;
}

// toString() and toDouble() of a QVariant holding an amount, as a database layer reads fields.
// The other way goes through fromVariant(), which can report a value that is no amount.
const bool registered = [] {
    qRegisterMetaType<Currency>();
    QMetaType::registerConverter<Currency, QString>(&Currency::toString);
    QMetaType::registerConverter<Currency, double>(&Currency::toDouble);
    return true;
}();

} // namespace

Currency Currency::fromRaw(qint64 tenThousandths)
{
    Q_UNUSED(registered);
    return Currency(tenThousandths);
}

Currency Currency::fromInteger(qint64 whole)
{
    return checked(Wide(whole) * Scale);
}

Currency Currency::fromDouble(double value, bool *ok)
{
    const std::optional<Decimal> digits = Decimal::fromDouble(value);
    if (!digits) {
        setOk(ok, false);
        return {};
    }
    return fromDecimal(*digits, ok);
}

Currency Currency::fromDecimal(const Decimal &value, bool *ok)
{
    const std::optional<qint64> raw = value.toScaled(Decimals);
    setOk(ok, raw.has_value());
    return raw ? fromRaw(*raw) : Currency();
}

Currency Currency::fromString(const QString &text, bool *ok)
{
    const std::optional<Decimal> digits = Decimal::parse(text, u'.');
    if (!digits) {
        setOk(ok, false);
        return {};
    }
    return fromDecimal(*digits, ok);
}

Currency Currency::fromVariant(const QVariant &value, bool *ok)
{
    if (value.isNull()) {
        setOk(ok, false);
        return {};
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return fromWhole(value.toLongLong(), ok);
    case QMetaType::ULongLong:
        // Kept apart from the signed types: through toLongLong the value 18446744073709551615
        // would turn into -1 and be accepted.
        return fromWhole(value.toULongLong(), ok);
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble(), ok);
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return fromString(value.toString(), ok);
    default:
        // The type id of Currency is assigned at run time and cannot be a case label. Types not
        // listed, Bool among them, are refused.
        if (value.metaType() == QMetaType::fromType<Currency>()) {
            setOk(ok, true);
            return value.value<Currency>();
        }
        setOk(ok, false);
        return {};
    }
}

QString Currency::toString() const
{
    return toDecimal().trimmed().toCString();
}

Currency Currency::rounded(int decimals) const
{
    decimals = qBound(0, decimals, Decimals);
    qint64 unit = 1;
    for (int i = decimals; i < Decimals; ++i)
        unit *= 10;
    // With decimals 2 the unit is 100: 0.1250 is raw 1250, 1250 / 100 ties at 12.5 and goes to 12,
    // and 1200 is 0.12. Rounding away from zero near the limit can leave the range, hence checked.
    return checked(dividedHalfEven(m_raw, unit) * unit);
}

Currency Currency::operator-() const
{
    return checked(-Wide(m_raw));
}

Currency &Currency::operator+=(Currency other)
{
    // checked throws before the assignment, so the amount keeps its value on overflow.
    return *this = checked(Wide(m_raw) + other.m_raw);
}

Currency &Currency::operator-=(Currency other)
{
    return *this = checked(Wide(m_raw) - other.m_raw);
}

Currency operator*(Currency a, Currency b)
{
    // Both factors carry the scale, so one is divided out: 1.5 * 2.25 is 15000 * 22500 / 10000 =
    // 33750, or 3.375.
    return checked(dividedHalfEven(Wide(a.m_raw) * b.m_raw, Currency::Scale));
}

Currency operator*(Currency a, qint64 factor)
{
    return checked(Wide(a.m_raw) * factor);
}

Currency operator/(Currency a, Currency b)
{
    // The scale cancels in a division, so it is multiplied in first: 1 / 3 is 10000 * 10000 /
    // 30000, rounded to 3333, or 0.3333.
    return checked(dividedHalfEven(Wide(a.m_raw) * Currency::Scale, b.m_raw));
}

Currency operator/(Currency a, qint64 divisor)
{
    return checked(dividedHalfEven(a.m_raw, divisor));
}

} // namespace text
