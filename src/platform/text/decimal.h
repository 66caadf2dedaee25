#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace text {

// A number held as its decimal digits, so that rounding and printing work on the digits as
// written (1234.56785 rounds to 1234.5678, halves going to the even neighbour) rather than on
// the nearest binary double.
class Decimal
{
public:
    Decimal() = default; // zero

    // `significantDigits` as QString::number takes them; the default is the shortest text that
    // reads back as the same double. Nothing for NaN and infinities.
    static std::optional<Decimal> fromDouble(
        double value, int significantDigits = QLocale::FloatingPointShortest);
    // value / 10^scale.
    static Decimal fromScaled(qint64 value, int scale);
    // An optional sign, digits and an optional `point` followed by digits, blanks around
    // allowed. When `group` is not null it may separate the whole part in groups of three.
    static std::optional<Decimal> parse(QStringView text, QChar point, QChar group = QChar());

    bool isNegative() const { return m_negative; }
    bool isZero() const;
    enum class Half { ToEven, AwayFromZero };
    // Exactly `decimals` digits after the point, a half going to the even neighbour (or away
    // from zero, as SQL Server rounds a value into a decimal column).
    Decimal rounded(int decimals, Half half = Half::ToEven) const;
    // Without trailing zeros after the point.
    Decimal trimmed() const;
    // The value times 10^scale, rounded as rounded(); nothing when it does not fit.
    std::optional<qint64> toScaled(int scale) const;

    // The digits as held; `group`, when not null, separates the whole part in groups of three.
    QString toString(QChar point, QChar group = QChar()) const;
    // "-1234.5678": what QString::toDouble and SQL read.
    QString toCString() const { return toString(u'.'); }

private:
    bool m_negative = false;
    QString m_whole = QStringLiteral("0"); // no leading zeros
    QString m_fraction;
};

} // namespace text
