/*
 * Checks an amount held as a 64-bit count of ten-thousandths: how it is made from doubles,
 * point-form text and QVariant, and how it calculates, rounds, compares and prints. Most
 * expectations are written as text and built by amount(), so they rest on fromString; the raw()
 * checks pin the scale without it. Two kinds of failure are told apart. Conversions from double,
 * text and QVariant clear the ok flag and give a zero amount, while arithmetic and fromInteger
 * throw.
 */
#include "platform/text/currency.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

using text::Currency;

namespace {
// A refused text is reported with EXPECT, since the ASSERT macros return without a value and
// cannot be used in a function that returns a Currency.
Currency amount(const char *pointForm)
{
    bool ok = false;
    const Currency value = Currency::fromString(QString::fromLatin1(pointForm), &ok);
    EXPECT_TRUE(ok) << pointForm;
    return value;
}

// Both ends are built from raw counts, so the limit tests do not depend on the parser. Min lies
// one unit further from zero than Max, which is why -Min has no result.
const Currency Max = Currency::fromRaw(std::numeric_limits<qint64>::max());
const Currency Min = Currency::fromRaw(std::numeric_limits<qint64>::min());
} // namespace

TEST(Currency, FromDoubleRoundsTheWrittenDigitsHalfEven)
{
    // Ties are judged on the decimal digits: 1234.56785 lies halfway between ...78 and ...79 and
    // goes to the even 8, while 1234.56775 goes up to that same 8. The sum 0.1 + 0.2 is slightly
    // over 0.3 as a double and must still print as 0.3.
    const struct { double value; const char *expected; } cases[] = {
        {1234.56785, "1234.5678"}, // the digits as written, not the binary neighbour
        {1234.56775, "1234.5678"},
        {0.00005, "0"},
        {0.00015, "0.0002"},
        {-2.50005, "-2.5"},
        {-2.50015, "-2.5002"},
        {12.75, "12.75"},
        {3.0, "3"},
        {0.1 + 0.2, "0.3"},
    };
    for (const auto &c : cases) {
        bool ok = false;
        EXPECT_EQ(Currency::fromDouble(c.value, &ok).toString(), QLatin1String(c.expected))
            << c.value;
        EXPECT_TRUE(ok);
    }
}

TEST(Currency, FromDoubleRefusesWhatIsNoAmount)
{
    // The largest amount is about 9.22e14, so 1e15 is already out of range on either side.
    for (double value : {1e15, -1e15, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
        bool ok = true;
        EXPECT_EQ(Currency::fromDouble(value, &ok), Currency()) << value;
        EXPECT_FALSE(ok) << value;
    }
}

TEST(Currency, PointFormReadsAndWrites)
{
    EXPECT_EQ(amount("1234.5678").raw(), 12345678);
    EXPECT_EQ(amount("-0.5").raw(), -5000);
    EXPECT_EQ(amount(" 3 ").raw(), 30000);
    // In raw units 1.23456 is 12345.6 and goes up to 12346; 1.23445 is 12344.5, a tie, and stays
    // at the even 12344.
    EXPECT_EQ(amount("1.23456").raw(), 12346);
    EXPECT_EQ(amount("1.23445").raw(), 12344);
    EXPECT_EQ(amount(".5").raw(), 5000);

    EXPECT_EQ(Currency::fromRaw(127500).toString(), QStringLiteral("12.75"));
    EXPECT_EQ(Currency::fromInteger(-3).toString(), QStringLiteral("-3"));
    EXPECT_EQ(Min.toString(), QStringLiteral("-922337203685477.5808"));
    EXPECT_EQ(Max.toString(), QStringLiteral("922337203685477.5807"));

    // Blanks around a number are accepted above, but not between sign and digits. The last text is
    // one unit over Max, though the same digits with a minus sign are exactly Min.
    for (const char *bad : {"", "abc", "1,5", "1.000.000", "12a", "- 3", "922337203685477.5808"}) {
        bool ok = true;
        EXPECT_EQ(Currency::fromString(QString::fromLatin1(bad), &ok), Currency()) << bad;
        EXPECT_FALSE(ok) << bad;
    }
}

TEST(Currency, ArithmeticIsExactAndRoundsHalfEven)
{
    EXPECT_EQ(amount("0.1") + amount("0.2"), amount("0.3"));
    EXPECT_EQ(amount("10") - amount("10.0001"), amount("-0.0001"));
    EXPECT_EQ(-amount("2.5"), amount("-2.5"));
    EXPECT_EQ(amount("1.25") * 3, amount("3.75"));
    EXPECT_EQ(2 * amount("1.25"), amount("2.5"));

    // In raw units this is 10001 * 15000 / 10000 = 15001.5, a tie that goes to 15002. The next
    // product comes to 5000.5 and goes down to 5000.
    EXPECT_EQ(amount("1.0001") * amount("1.5"), amount("1.5002"));  // 1.50015
    EXPECT_EQ(amount("1.0001") * amount("0.5"), amount("0.5"));     // 0.50005
    EXPECT_EQ(amount("-1.0001") * amount("0.5"), amount("-0.5"));
    EXPECT_EQ(amount("10") / amount("3"), amount("3.3333"));
    EXPECT_EQ(amount("2") / amount("3"), amount("0.6667"));
    // Three units halved are 1.5 and go to 2; one unit halved is 0.5 and goes to 0.
    EXPECT_EQ(amount("0.0003") / 2, amount("0.0002"));  // 0.00015
    EXPECT_EQ(amount("0.0001") / 2, amount("0"));       // 0.00005
    EXPECT_EQ(amount("-7") / -2, amount("3.5"));

    Currency total;
    total += amount("7.5");
    total -= amount("0.25");
    EXPECT_EQ(total, amount("7.25"));
}

TEST(Currency, OverflowAndDivisionByZeroThrow)
{
    EXPECT_THROW(Max + amount("0.0001"), std::overflow_error);
    EXPECT_THROW(Min - amount("0.0001"), std::overflow_error);
    EXPECT_THROW(-Min, std::overflow_error);
    EXPECT_THROW(Max * 2, std::overflow_error);
    EXPECT_THROW(Max * amount("1.0001"), std::overflow_error);
    // Scaled by 10000 this would be 1e19, beyond the 64-bit limit of about 9.22e18.
    EXPECT_THROW(Currency::fromInteger(1000000000000000), std::overflow_error);
    EXPECT_THROW(amount("1") / Currency(), std::domain_error);
    EXPECT_THROW(amount("1") / 0, std::domain_error);
    EXPECT_EQ(Max * 1, Max); // the edge itself is fine
}

TEST(Currency, RoundedToFewerDecimals)
{
    // 2.345 is a tie and keeps the even 4, but 2.3451 is past the half and goes up. Asking for 9
    // decimals, more than the four an amount holds, leaves it unchanged.
    const struct { const char *value; int decimals; const char *expected; } cases[] = {
        {"2.345", 2, "2.34"}, {"2.355", 2, "2.36"}, {"-2.345", 2, "-2.34"},
        {"2.3451", 2, "2.35"}, {"1234.5", 0, "1234"}, {"1235.5", 0, "1236"},
        {"-0.5", 0, "0"}, {"1.23456", 4, "1.2346"}, {"7.77", 9, "7.77"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(amount(c.value).rounded(c.decimals), amount(c.expected)) << c.value;
}

TEST(Currency, ComparesByValue)
{
    EXPECT_LT(amount("-1"), amount("0.0001"));
    EXPECT_GT(amount("1000"), amount("999.9999"));
    EXPECT_EQ(amount("12.50"), amount("12.5"));
    EXPECT_NE(amount("12.5"), amount("12.5001"));
}

TEST(Currency, TravelsInQVariant)
{
    const Currency value = amount("1234.5");
    const QVariant variant = value.toVariant();
    EXPECT_EQ(variant.value<Currency>(), value);
    // QVariant turns a custom type into text or a double only through converters registered with
    // QMetaType, so these two checks cover that registration too.
    EXPECT_EQ(variant.toString(), QStringLiteral("1234.5"));
    EXPECT_DOUBLE_EQ(variant.toDouble(), 1234.5);
    EXPECT_EQ(variant, QVariant::fromValue(amount("1234.50")));
    EXPECT_NE(variant, QVariant::fromValue(amount("1234.51")));

    // Text must be in point form, so a decimal comma is refused. 1 << 62 fits a qlonglong but not
    // an amount once scaled. A typed null and an empty variant are refused too, not read as a
    // valid zero.
    const struct { QVariant in; bool ok; qint64 raw; } cases[] = {
        {variant, true, 12345000},
        {QVariant(3), true, 30000},
        {QVariant(qlonglong(-2)), true, -20000},
        {QVariant(12.75), true, 127500},
        {QVariant(QStringLiteral("12.75")), true, 127500},
        {QVariant(QByteArray("0.0001")), true, 1},
        {QVariant(QStringLiteral("12,75")), false, 0},
        {QVariant(QStringLiteral("")), false, 0},
        {QVariant(qlonglong(1) << 62), false, 0},
        {QVariant(QMetaType::fromType<double>()), false, 0}, // Null
        {QVariant(), false, 0},
        {QVariant(QDate(2024, 1, 1)), false, 0},
    };
    for (const auto &c : cases) {
        // Starts as the opposite of what is expected, so a call that left the flag untouched would
        // fail.
        bool ok = !c.ok;
        EXPECT_EQ(Currency::fromVariant(c.in, &ok).raw(), c.raw) << c.in.toString().toStdString();
        EXPECT_EQ(ok, c.ok) << c.in.toString().toStdString();
    }
}
