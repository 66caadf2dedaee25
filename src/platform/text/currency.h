#pragma once

#include "platform/text/decimal.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>

namespace text {

// An amount with four decimals held exactly, as a count of ten-thousandths in 64 bits
// (±922337203685477.5807). Amounts are never doubles: a double becomes an amount by rounding
// its decimal digits to four places, a half going to the even neighbour, and so does every
// result that needs rounding. Results outside the range throw std::overflow_error, a division
// by zero std::domain_error.
class Currency
{
public:
    static constexpr int Decimals = 4;
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default; // zero

    static Currency fromRaw(qint64 tenThousandths);
    static Currency fromInteger(qint64 whole);
    // *ok false (and zero) for NaN, infinities and values out of range.
    static Currency fromDouble(double value, bool *ok = nullptr);
    static Currency fromDecimal(const Decimal &value, bool *ok = nullptr);
    // The point form "-1234.5678" (no grouping; more than four decimals are rounded).
    static Currency fromString(const QString &text, bool *ok = nullptr);
    // From what a database hands over: a Currency, an integer, a double or a point-form text.
    // *ok false for Null, an empty or unreadable value and values out of range.
    static Currency fromVariant(const QVariant &value, bool *ok = nullptr);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    Decimal toDecimal() const { return Decimal::fromScaled(m_raw, Decimals); }
    // The point form without trailing zeros: "1234.5678", "12.75", "3", "-0.5".
    QString toString() const;
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    // Rounded to 0..4 decimals, a half going to the even neighbour.
    Currency rounded(int decimals) const;

    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, qint64 factor);
    friend Currency operator*(qint64 factor, Currency a) { return a * factor; }
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator/(Currency a, qint64 divisor);

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr std::strong_ordering operator<=>(Currency, Currency) = default;

private:
    constexpr explicit Currency(qint64 raw)
        : m_raw(raw)
    {}

    qint64 m_raw = 0;
};

} // namespace text

Q_DECLARE_METATYPE(text::Currency)
