#include "platform/text/decimal.h"

#include <gtest/gtest.h>

using text::Decimal;

// A half goes to the even neighbour, or away from zero; more than half always up, less never;
// a value that rounds to zero has no sign left.
TEST(Decimal, RoundedHalvesToEvenOrAwayFromZero)
{
    const struct
    {
        const char *value;
        int decimals;
        const char *toEven;
        const char *awayFromZero;
    } cases[] = {
        {"0.125", 2, "0.12", "0.13"},
        {"0.135", 2, "0.14", "0.14"},
        {"-12.345", 2, "-12.34", "-12.35"},
        {"-0.005", 2, "0.00", "-0.01"},
        {"-0.5", 0, "0", "-1"},
        {"2.5", 0, "2", "3"},
        {"3.5", 0, "4", "4"},
        {"9.995", 2, "10.00", "10.00"},
        {"0.12501", 2, "0.13", "0.13"},
        {"-0.12499", 2, "-0.12", "-0.12"},
        {"1.5", 3, "1.500", "1.500"},
    };
    for (const auto &c : cases) {
        const std::optional<Decimal> d = Decimal::parse(QString::fromLatin1(c.value), u'.');
        ASSERT_TRUE(d) << c.value;
        EXPECT_EQ(d->rounded(c.decimals, Decimal::Half::ToEven).toCString(),
                  QLatin1String(c.toEven))
            << c.value;
        EXPECT_EQ(d->rounded(c.decimals, Decimal::Half::AwayFromZero).toCString(),
                  QLatin1String(c.awayFromZero))
            << c.value;
    }
}
