/*
 * Checks the regional format, with decimal comma, grouping point and day-first dates, in both
 * directions: numbers, amounts and dates are written as text and read back from it. Reading is
 * strict. Text that does not fit the format gives zero with the ok flag cleared, or an invalid
 * date, and is never read in part. The last test changes the default QLocale to show that the
 * results do not depend on it.
 */
#include "platform/text/regional.h"

#include "tests/support/printers.h"

#include <QLocale>

#include <gtest/gtest.h>

using text::Currency;
using text::regional;

TEST(Regional, IsSpanishArgentina)
{
    EXPECT_EQ(regional().decimalSeparator(), u',');
    EXPECT_EQ(regional().groupSeparator(), u'.');
    EXPECT_EQ(regional().dateSeparator(), u'/');
    EXPECT_EQ(regional().currencyDigits(), 2);
}

TEST(Regional, FormatsNumbers)
{
    // Decimals of -1 mean as many as the value needs, up to 15 significant digits; a fixed count
    // pads with zeros. Ties go to the even digit, so 2.665 gives 2,66 and 2.675 gives 2,68. A
    // value that rounds to zero loses its minus sign.
    const struct { double value; int decimals; bool grouping; const char *expected; } cases[] = {
        {1234.5, 2, true, "1.234,50"},
        {1234.5, 2, false, "1234,50"},
        {-1234567.891, 2, true, "-1.234.567,89"},
        {1234.5, 0, true, "1.234"}, // halves to even
        {1235.5, 0, true, "1.236"},
        {2.675, 2, false, "2,68"},   // the digits as written
        {2.665, 2, false, "2,66"},
        {0.5, 0, false, "0"},
        {-0.001, 2, false, "0,00"},
        {999.999, 2, true, "1.000,00"},
        {123, 3, true, "123,000"},
        {0.1 + 0.2, -1, false, "0,3"},
        {1.2345678901234567, -1, false, "1,23456789012346"}, // 15 significant digits
        {1e6, -1, true, "1.000.000"},
        {-12.5, -1, false, "-12,5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(regional().formatNumber(c.value, c.decimals, c.grouping),
                  QLatin1String(c.expected))
            << c.value << " " << c.decimals;
}

TEST(Regional, FormatsAmounts)
{
    // This is 1234.5678; -1 shows all four decimals, and 2 rounds them to 57.
    const Currency value = Currency::fromRaw(12345678);
    EXPECT_EQ(regional().formatNumber(value, -1, true), QStringLiteral("1.234,5678"));
    EXPECT_EQ(regional().formatNumber(value, -1, false), QStringLiteral("1234,5678"));
    EXPECT_EQ(regional().formatNumber(value, 2, true), QStringLiteral("1.234,57"));
    EXPECT_EQ(regional().formatNumber(Currency::fromInteger(-3), 2, false),
              QStringLiteral("-3,00"));
    // 123.45 is below the half and goes down; 123.5 on the next line is a tie and goes to the even
    // 124.
    EXPECT_EQ(regional().formatNumber(Currency::fromRaw(1234500), 0, true), QStringLiteral("123"));
    EXPECT_EQ(regional().formatNumber(Currency::fromRaw(1235000), 0, true), QStringLiteral("124"));
}

TEST(Regional, ReadsNumbersInItsOwnFormOnly)
{
    // Grouping points are optional, but where present each must be followed by exactly three
    // digits. Either side of the comma may be empty, though not both.
    const struct { const char *text; double value; } good[] = {
        {"1.234,5678", 1234.5678}, {"1234,5", 1234.5}, {" -12,75 ", -12.75}, {",5", 0.5},
        {"+3", 3}, {"1.234.567", 1234567}, {"007", 7}, {"12,", 12},
    };
    for (const auto &c : good) {
        bool ok = false;
        EXPECT_DOUBLE_EQ(regional().parseNumber(QString::fromLatin1(c.text), &ok), c.value)
            << c.text;
        EXPECT_TRUE(ok) << c.text;
    }
    // "1.5" and "12.75" are point forms: read as regional they would be 15 and 1275.
    for (const char *bad : {"1.5", "12.75", "1.23", "12,34,5", "1..234", ".234", "1.2345",
                            "abc", "", ",", "-", "1e3", "1 234"}) {
        bool ok = true;
        EXPECT_EQ(regional().parseNumber(QString::fromLatin1(bad), &ok), 0.0) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(Regional, ReadsAmounts)
{
    bool ok = false;
    // The fifth decimal makes a tie between ...78 and ...79, and the even one is kept.
    EXPECT_EQ(regional().parseCurrency(QStringLiteral("1.234,56785"), &ok).raw(), 12345678);
    EXPECT_TRUE(ok);
    // The smallest amount has no positive counterpart, so the same digits are accepted with a
    // minus sign and refused without it.
    EXPECT_EQ(regional().parseCurrency(QStringLiteral("-922.337.203.685.477,5808"), &ok).raw(),
              std::numeric_limits<qint64>::min());
    EXPECT_TRUE(ok);
    EXPECT_EQ(regional().parseCurrency(QStringLiteral("922.337.203.685.477,5808"), &ok),
              Currency());
    EXPECT_FALSE(ok);
    // The point can only group thousands here, and two digits do not make a group, so this is
    // refused instead of being read as 1275.
    EXPECT_EQ(regional().parseCurrency(QStringLiteral("12.75"), &ok), Currency());
    EXPECT_FALSE(ok);
}

TEST(Regional, FormatsDates)
{
    EXPECT_EQ(regional().formatDate(QDate(2024, 1, 5)), QStringLiteral("05/01/2024"));
    EXPECT_EQ(regional().formatDateTime(QDateTime(QDate(2024, 12, 31), QTime(7, 8, 9))),
              QStringLiteral("31/12/2024 07:08:09"));
}

TEST(Regional, ReadsDatesDayFirst)
{
    // Two-digit years change century between 29 and 30: 29 is 2029 and 30 is 1930. Slash, hyphen
    // and point all separate, but one date cannot mix them. A four-digit year may come first.
    // 12/31/2024 is refused, not swapped into month-first order.
    const struct { const char *text; QDate date; } cases[] = {
        {"31/12/2024", QDate(2024, 12, 31)}, {"1/2/24", QDate(2024, 2, 1)},
        {"1-2-30", QDate(1930, 2, 1)},       {"15.03.29", QDate(2029, 3, 15)},
        {" 05/01/1999 ", QDate(1999, 1, 5)}, {"2024-12-31", QDate(2024, 12, 31)},
        {"31/02/2024", QDate()},             {"12/31/2024", QDate()},
        {"31/12", QDate()},                  {"31/12-2024", QDate()},
        {"31/12/2024 10:30", QDate()},       {"31/12/024", QDate()},
        {"", QDate()},                       {"hoy", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(regional().parseDate(QString::fromLatin1(c.text)), c.date) << c.text;
}

TEST(Regional, ReadsDateTimes)
{
    // Seconds may be left out, and so may the whole time, which then reads as midnight; an hour
    // without minutes is refused. Refused texts can be compared with QDateTime() because Qt treats
    // invalid date-times as equal.
    const struct { const char *text; QDateTime value; } cases[] = {
        {"31/12/24 10:30", QDateTime(QDate(2024, 12, 31), QTime(10, 30))},
        {"31/12/2024 23:59:58", QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58))},
        {"1/2/2024", QDateTime(QDate(2024, 2, 1), QTime(0, 0))},
        {"2024-02-01 8:05", QDateTime(QDate(2024, 2, 1), QTime(8, 5))},
        {"31/12/2024 24:00", QDateTime()},
        {"31/12/2024 10", QDateTime()},
        {"31/12/2024 10:61", QDateTime()},
        {"30/02/2024 10:00", QDateTime()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(regional().parseDateTime(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Regional, IgnoresTheMachineLocale)
{
    // A default-built QLocale copies the current default. It is put back at the end because the
    // setting is shared by the whole process and would reach later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(regional().formatNumber(1234.5, 2, true), QStringLiteral("1.234,50"));
    EXPECT_DOUBLE_EQ(regional().parseNumber(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_EQ(regional().formatDate(QDate(2024, 1, 5)), QStringLiteral("05/01/2024"));
    QLocale::setDefault(previous);
}
