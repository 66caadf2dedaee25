/*
 * Checks reading the number at the start of a text, writing one in plain form, and rounding to 16
 * bits.
 */
#include "platform/text/numbertext.h"

#include <gtest/gtest.h>

TEST(NumberText, LeadingNumberReadsAsFarAsANumberGoes)
{
    struct Case { const char *text; double value; };
    // Reading stops at the first character that cannot continue the number, so "2e" gives 2 and
    // "1,5" gives 1.
    const Case cases[] = {
        {"12abc", 12}, {"abc", 0}, {"", 0}, {"  -3.5 x", -3.5}, {"\t7", 7}, {"+.5", 0.5},
        {"1.2.3", 1.2}, {"2e3", 2000}, {"2e", 2}, {"1,5", 1}, {"- 4", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(text::leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    EXPECT_EQ(text::plainNumber(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(text::plainNumber(-7), QStringLiteral("-7"));
}

TEST(NumberText, SixteenBitIntegersRoundHalvesToEven)
{
    EXPECT_EQ(text::toInt16(2.5), qint16(2));
    EXPECT_EQ(text::toInt16(3.5), qint16(4));
    // The range is judged after rounding: -32768.4 comes back into it, while 32767.5 goes to the
    // even 32768 and falls out.
    EXPECT_EQ(text::toInt16(-32768.4), qint16(-32768));
    EXPECT_EQ(text::toInt16(32767.5), std::nullopt);
    EXPECT_EQ(text::toInt16(1e10), std::nullopt);
}
