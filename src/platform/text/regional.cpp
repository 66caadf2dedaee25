#include "platform/text/regional.h"

#include <QRegularExpression>

namespace text {

namespace {

// Windows' default window for two-digit years: 1930 to 2029.
constexpr int TwoDigitYearBase = 1930;

int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    const int century = TwoDigitYearBase / 100 * 100;
    return year >= TwoDigitYearBase % 100 ? century + year : century + 100 + year;
}

// Captures: day, month, year (day first) or year, month, day (ISO); then hours, minutes and
// seconds when a time follows.
const QRegularExpression &dateTimePattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(?:(\d{1,2})([/.-])(\d{1,2})\2(\d{4}|\d{2})|(\d{4})-(\d{1,2})-(\d{1,2})))"
        R"((?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    return pattern;
}

QDate dateOf(const QRegularExpressionMatch &match)
{
    if (match.hasCaptured(1))
        return QDate(fullYear(match.captured(4)), match.captured(3).toInt(),
                     match.captured(1).toInt());
    return QDate(match.captured(5).toInt(), match.captured(6).toInt(),
                 match.captured(7).toInt());
}

QString formatted(const Decimal &value, int decimals, bool grouping, const Regional &regional)
{
    const Decimal shown = decimals < 0 ? value.trimmed() : value.rounded(decimals);
    return shown.toString(regional.decimalSeparator(),
                          grouping ? regional.groupSeparator() : QChar());
}

} // namespace

QString Regional::formatNumber(double value, int decimals, bool grouping) const
{
    const std::optional<Decimal> digits = Decimal::fromDouble(value, decimals < 0 ? 15
                                                              : QLocale::FloatingPointShortest);
    if (!digits)
        return QString::number(value); // "nan", "inf": nothing regional about them
    return formatted(*digits, decimals, grouping, *this);
}

QString Regional::formatNumber(Currency value, int decimals, bool grouping) const
{
    return formatted(value.toDecimal(), decimals, grouping, *this);
}

double Regional::parseNumber(const QString &text, bool *ok) const
{
    const std::optional<Decimal> digits = Decimal::parse(text, decimalSeparator(),
                                                         groupSeparator());
    if (!digits) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    return digits->toCString().toDouble(ok);
}

Currency Regional::parseCurrency(const QString &text, bool *ok) const
{
    const std::optional<Decimal> digits = Decimal::parse(text, decimalSeparator(),
                                                         groupSeparator());
    if (!digits) {
        if (ok)
            *ok = false;
        return {};
    }
    return Currency::fromDecimal(*digits, ok);
}

QString Regional::formatDate(QDate date) const
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString Regional::formatDateTime(const QDateTime &dateTime) const
{
    return dateTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

QDate Regional::parseDate(const QString &text) const
{
    const QRegularExpressionMatch match = dateTimePattern().match(text);
    if (!match.hasMatch() || match.hasCaptured(8))
        return {};
    return dateOf(match);
}

QDateTime Regional::parseDateTime(const QString &text) const
{
    const QRegularExpressionMatch match = dateTimePattern().match(text);
    if (!match.hasMatch())
        return {};
    const QDate date = dateOf(match);
    const QTime time(match.captured(8).toInt(), match.captured(9).toInt(),
                     match.captured(10).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

const Regional &regional()
{
    static const Regional settings;
    return settings;
}

} // namespace text
