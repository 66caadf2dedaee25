#include "settings/snapshot.h"
#include "utilities/textutils.h"
#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextoABool, ReadsTheWordListOfItsDefault)
{
    struct Case
    {
        const char *text;
        bool defecto;
        bool expected;
    };
    const Case cases[] = {
        {"no", true, false},  {"Falso", true, false}, {"n", true, false},
        {"0", true, false},   {"", true, false},      {"x", true, true},
        {" NO", true, true},  {"si", false, true},    {"-1", false, true},
        {"verdadero", false, true}, {" SI", false, false}, {"", false, false},
        {"2", false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextoABool(QString::fromUtf8(c.text), c.defecto), c.expected)
            << '"' << c.text << "\" " << c.defecto;
    }
}

TEST(TextoABool, AnEmptyTextBecomesZeroInTheCallersVariable)
{
    QString texto;
    EXPECT_FALSE(TextoABool(texto, true));
    EXPECT_EQ(texto, QStringLiteral("0"));
}

TEST(FormatTexts, AreTheFamilysDayFirstPatterns)
{
    const QDateTime when(QDate(2024, 3, 7), QTime(9, 5, 59));
    EXPECT_EQ(when.toString(FmtFechaHora()), QStringLiteral("07/03/24 09:05"));
    EXPECT_EQ(when.toString(FmtFecha()), QStringLiteral("07/03/24"));
    EXPECT_EQ(when.toString(FmtHora()), QStringLiteral("09:05"));
}

TEST(FmtMoneda, RoundsHalvesToEvenAndWritesTheRegionalMarks)
{
    struct Case
    {
        const char *amount;
        int decimals;
        bool thousands;
        const char *expected;
    };
    const Case cases[] = {
        {"no es numero", -3, true, "no es numero"},
        {"1234,5", -2, true, "1.234"},
        {"1235,5", -2, true, "1.236"},
        {"1234567,5", -2, false, "1234568"},
        {"1234,5", 2, true, "1.234,50"},
        {"1234,565", 2, false, "1234,56"},
        {"1234,575", 2, false, "1234,58"},
        {"-1234,5", 0, true, "-1.234,50"},
        {"0,5", 6, false, "0,500000"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.amount), c.decimals, c.thousands),
                  QString::fromUtf8(c.expected))
            << c.amount << " / " << c.decimals;
    }
}

TEST(FmtMoneda, TheConfiguredDecimalsOfZeroMeanTheCurrencysDigits)
{
    const QString saved = gCantidadDecimales;
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("0"), QStringLiteral("12,35")},
        {QStringLiteral(" "), QStringLiteral("12,35")},
        {QStringLiteral("3"), QStringLiteral("12,346")},
        {QStringLiteral("-2"), QStringLiteral("12")},
    };
    for (const auto &[setting, expected] : cases) {
        gCantidadDecimales = setting;
        EXPECT_EQ(FmtMoneda(QStringLiteral("12,3456"), -1, false), expected)
            << qPrintable(setting);
    }
    gCantidadDecimales = saved;
}

TEST(FmtMoneda, AWidthIsCappedAtTwentyFiveAndRightAligns)
{
    qint16 width = 40;
    const QString text = FmtMoneda(QStringLiteral("1,5"), 2, false, width);
    EXPECT_EQ(width, 25);
    EXPECT_EQ(text, QString(21, u' ') + QStringLiteral("1,50"));
    qint16 narrow = 8;
    EXPECT_EQ(FmtMoneda(QStringLiteral("1,5"), 2, false, narrow), QStringLiteral("    1,50"));
    EXPECT_EQ(narrow, 8);
}

TEST(MinutosAHoras, WritesHoursAndMinutesWithTwoDigitsAtLeast)
{
    // No database here: the hour separator reads as empty, so ":" is used.
    struct Case
    {
        double minutes;
        const char *expected;
        qint32 hours;
        qint32 rest;
    };
    const Case cases[] = {
        {135, "02:15", 2, 15},
        {0, "00:00", 0, 0},
        {6000, "100:00", 100, 0},
        {90.5, "01:30", 1, 30},   // whole minutes first, halves to even
        {91.5, "01:32", 1, 32},
    };
    for (const Case &c : cases) {
        qint32 hours = -1;
        qint32 rest = -1;
        EXPECT_EQ(MinutosAHoras(c.minutes, hours, rest), QString::fromUtf8(c.expected));
        EXPECT_EQ(hours, c.hours);
        EXPECT_EQ(rest, c.rest);
    }
}

} // namespace
