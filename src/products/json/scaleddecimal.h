#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// A decimal number as the language's Decimal holds it: a mantissa of up to 96 bits (28 or 29
// significant digits), a sign and a scale of 0..28 decimals, so that decimal fractions such as
// 1234.56785 are exact and round as written.
class ScaledDecimal
{
public:
    static constexpr int MaxScale = 28;

    enum class ParseStatus { Ok, NotANumber, Overflow };

    ScaledDecimal() = default; // zero

    // An optional sign, digits with an optional "." and an optional exponent after "e" or "E".
    // Digits past the 29th significant one or the 28th decimal are rounded, halves to even.
    static ParseStatus parse(QStringView text, ScaledDecimal &out);
    static ScaledDecimal fromInteger(qint64 value);

    bool isNegative() const { return m_negative; }
    bool isZero() const { return m_mantissa == 0; }
    int scale() const { return m_scale; }

    // The value times 10^decimals, rounded to a whole number, halves to even; nothing when the
    // result does not fit in 64 bits.
    std::optional<qint64> toScaled(int decimals) const;
    double toDouble() const;
    // Digits with `point` before the decimals, trailing decimal zeros dropped, no grouping.
    QString toString(QChar point = u'.') const;

    friend bool operator==(const ScaledDecimal &a, const ScaledDecimal &b);

private:
    unsigned __int128 m_mantissa = 0;
    quint8 m_scale = 0;
    bool m_negative = false;
};
