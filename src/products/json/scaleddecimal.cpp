#include "products/json/scaleddecimal.h"

#include <limits>

namespace {

using u128 = unsigned __int128;

constexpr u128 maxMantissa = (u128(1) << 96) - 1;
// More digits than the mantissa can hold are carried only as a rounding digit and a sticky bit.
constexpr int maxDigits = 29;

// Divides by ten, keeping what falls off for the final rounding.
struct Rounder
{
    u128 value = 0;
    int roundDigit = 0;
    bool sticky = false;

    void shiftRight()
    {
        sticky = sticky || roundDigit != 0;
        roundDigit = int(value % 10);
        value /= 10;
    }
    void apply()
    {
        if (roundDigit > 5 || (roundDigit == 5 && (sticky || (value & 1))))
            ++value;
        roundDigit = 0;
        sticky = false;
    }
};

} // namespace

ScaledDecimal::ParseStatus ScaledDecimal::parse(QStringView text, ScaledDecimal &out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    Rounder r;
    int digits = 0;      // significant digits taken into the mantissa
    int dropped = 0;     // significant digits past those
    int anyDigits = 0;   // digits of the mantissa part, zeros included
    qint64 exponent = 0; // power of ten applied to the mantissa
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            const int d = c - u'0';
            ++anyDigits;
            if (digits == 0 && d == 0) {
                if (point)
                    --exponent;
            } else if (digits < maxDigits) {
                r.value = r.value * 10 + d;
                ++digits;
                if (point)
                    --exponent;
            } else {
                // Past the mantissa's reach: the digit only counts for rounding.
                if (!point)
                    ++exponent;
                if (dropped++ == 0)
                    r.roundDigit = d;
                else
                    r.sticky = r.sticky || d != 0;
            }
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (anyDigits == 0)
        return ParseStatus::NotANumber;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        if (i == n)
            return ParseStatus::NotANumber;
        qint64 e = 0;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return ParseStatus::NotANumber;
            if (e < 1000000)
                e = e * 10 + (c - u'0');
        }
        exponent += expNegative ? -e : e;
    }
    if (i != n)
        return ParseStatus::NotANumber;

    ScaledDecimal result;
    result.m_negative = negative;
    if (r.value == 0 && r.roundDigit == 0 && !r.sticky) {
        result.m_negative = false;
        out = result;
        return ParseStatus::Ok;
    }
    // Digits dropped past the 29th stand for powers of ten still to apply.
    while (exponent > 0) {
        if (r.roundDigit != 0 || r.sticky) {
            // A dropped digit would have to come back: the value is beyond the mantissa.
            return ParseStatus::Overflow;
        }
        if (r.value > maxMantissa / 10)
            return ParseStatus::Overflow;
        r.value *= 10;
        --exponent;
    }
    int scale = int(qMin<qint64>(-exponent, 1000000));
    while (scale > MaxScale) {
        r.shiftRight();
        --scale;
        if (r.value == 0 && scale > MaxScale + 1) {
            r.sticky = r.sticky || r.roundDigit != 0;
            r.roundDigit = 0;
            scale = MaxScale + 1;
        }
    }
    r.apply();
    while (r.value > maxMantissa && scale > 0) {
        r.shiftRight();
        r.apply();
        --scale;
    }
    if (r.value > maxMantissa)
        return ParseStatus::Overflow;
    result.m_mantissa = r.value;
    result.m_scale = quint8(scale);
    if (r.value == 0)
        result.m_negative = false;
    out = result;
    return ParseStatus::Ok;
}

ScaledDecimal ScaledDecimal::fromInteger(qint64 value)
{
    ScaledDecimal d;
    d.m_negative = value < 0;
    d.m_mantissa = value < 0 ? u128(-(value + 1)) + 1 : u128(value);
    return d;
}

std::optional<qint64> ScaledDecimal::toScaled(int decimals) const
{
    Rounder r;
    r.value = m_mantissa;
    int scale = m_scale;
    while (scale > decimals) {
        r.shiftRight();
        --scale;
    }
    r.apply();
    while (scale < decimals) {
        if (r.value > (u128(1) << 64))
            return std::nullopt;
        r.value *= 10;
        ++scale;
    }
    const u128 limit = m_negative ? u128(1) << 63 : (u128(1) << 63) - 1;
    if (r.value > limit)
        return std::nullopt;
    if (m_negative)
        return r.value == limit ? std::numeric_limits<qint64>::min() : -qint64(r.value);
    return qint64(r.value);
}

double ScaledDecimal::toDouble() const
{
    return toString().toDouble();
}

QString ScaledDecimal::toString(QChar point) const
{
    char16_t digits[48];
    int n = 0;
    u128 v = m_mantissa;
    do {
        digits[n++] = char16_t(u'0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    while (n <= m_scale)
        digits[n++] = u'0';
    // Trailing decimal zeros are not written.
    int skip = 0;
    while (skip < m_scale && digits[skip] == u'0')
        ++skip;
    QString text;
    text.reserve(n + 2);
    if (m_negative)
        text += u'-';
    for (int k = n - 1; k >= skip; --k) {
        if (k == m_scale - 1)
            text += point;
        text += QChar(digits[k]);
    }
    return text;
}

bool operator==(const ScaledDecimal &a, const ScaledDecimal &b)
{
    return a.toString() == b.toString();
}
