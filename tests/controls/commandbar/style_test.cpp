#include "controls/commandbar/barcolors.h"
#include "controls/commandbar/barstyle.h"
#include "controls/commandbar/modutilkepbar.h"
#include "controls/commandbar/utilkep.h"
#include "tests/controls/commandbar/barfixture.h"

#include <gtest/gtest.h>

using commandbar::rgb;

namespace {
// User VENTAS01 on computer PC7 with database EMPRESA, and the shared INI file.
class StyleTest : public ::testing::Test
{
protected:
    void writeStyles(const QStringList &lines) { writeIni(ini, lines); }

    TempProgramFolder folder;
    BarContext context;
    QString ini = folder.filePath(QStringLiteral("Zq418mt.INI"));
};

QStringList section(const QString &name, const QString &styles)
{
    return {u'[' + name + u']', QStringLiteral("Styles=") + styles};
}
} // namespace

TEST(ShadeColor, ClampsEachChannel)
{
    EXPECT_EQ(commandbar::ShadeColor(rgb(42, 42, 42), -16), rgb(26, 26, 26));
    EXPECT_EQ(commandbar::ShadeColor(rgb(250, 10, 128), 28), rgb(255, 38, 156));
    EXPECT_EQ(commandbar::ShadeColor(rgb(5, 5, 5), -16), rgb(0, 0, 0));
}

TEST(MapStyleCode, SkinCodesToBarStyles)
{
    const int expected[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 2}, {-1, 2}, {99, 2}};
    for (const auto &row : expected)
        EXPECT_EQ(ModUtilKepBar::MapStyleCode(row[0]), row[1]) << row[0];
}

TEST_F(StyleTest, SectionsAreTriedInOrder)
{
    const QStringList candidates = {
        QStringLiteral("VENTAS01Styles"), QStringLiteral("PC7|VENTAS01Styles"),
        QStringLiteral("VENTAS01_EMPRESAStyles"), QStringLiteral("PC7|VENTAS01_EMPRESAStyles"),
        QStringLiteral("EMPRESA_EMPRESAStyles"),
    };
    // Written in reverse, so that the order comes from the search and not from the file.
    for (int first = 0; first < candidates.size(); ++first) {
        QStringList lines = section(QStringLiteral("OtroStyles"), QStringLiteral("1"));
        for (int i = int(candidates.size()) - 1; i >= first; --i)
            lines << section(candidates.at(i), QString::number(i));
        writeStyles(lines);
        EXPECT_EQ(ModUtilKepBar::ResolveStyleSection(ModUtilKepBar::kIniFile,
                                                     QStringLiteral("ventas01"),
                                                     QStringLiteral("Empresa")),
                  candidates.at(first));
    }
    // No candidate: the first section whose name ends in "styles", as written.
    writeStyles(QStringList{QStringLiteral("[General]"), QStringLiteral("a=1")}
                + section(QStringLiteral("pc9|otrostyles"), QStringLiteral("3"))
                + section(QStringLiteral("VENTAS01Styles"), QStringLiteral("120")));
    EXPECT_EQ(ModUtilKepBar::ResolveStyleSection(ModUtilKepBar::kIniFile,
                                                 QStringLiteral("VENTAS01"),
                                                 QStringLiteral("EMPRESA")),
              QStringLiteral("pc9|otrostyles"));
}

TEST_F(StyleTest, StyleNumbersFromTheIniFile)
{
    struct Case
    {
        QStringList lines;
        int style;
    };
    const Case cases[] = {
        {{}, 1},  // no file: the family's reader answers "0"
        {section(QStringLiteral("VENTAS01Styles"), QStringLiteral("3")), 4},
        {section(QStringLiteral("VENTAS01Styles"), QStringLiteral(" 2.5")), 3},
        {section(QStringLiteral("VENTAS01Styles"), QStringLiteral("3.5")), 5},
        {section(QStringLiteral("VENTAS01Styles"), QStringLiteral("claro")), 1},
        {section(QStringLiteral("VENTAS01Styles"), QStringLiteral("120"))
             + section(QStringLiteral("EMPRESA_EMPRESAStyles"), QStringLiteral("2")),
         3},
        // A styles section without a value, then the database's own section, then "4".
        {section(QStringLiteral("VENTAS01Styles"), QString())
             + QStringList{QStringLiteral("[UtilKepBar_EMPRESA]"), QStringLiteral("Estilo=3")},
         4},
        {section(QStringLiteral("VENTAS01Styles"), QString()), 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(u' ').toStdString());
        QFile::remove(ini);
        if (!c.lines.isEmpty())
            writeStyles(c.lines);
        EXPECT_EQ(ModUtilKepBar::ResolveBarStyle(QString(), QString()), c.style);
    }
}

TEST_F(StyleTest, BarTakesItsStyleFromTheContext)
{
    writeStyles(section(QStringLiteral("VENTAS01Styles"), QStringLiteral("0"))
                + section(QStringLiteral("CAJA2Styles"), QStringLiteral("4")));
    UtilKep bar;
    EXPECT_EQ(bar.Estilo(), 1);
    EXPECT_EQ(bar.NormalBackColor(), rgb(96, 138, 204));

    // Theme resolves the style again; the number assigned is not used.
    EXPECT_TRUE(bar.setProperty("Theme", 3));
    EXPECT_EQ(bar.property("Theme").toInt(), 1);
    // The form look then applies its own number.
    QMetaObject::invokeMethod(&bar, "ApplyColorStyle", Q_ARG(int, 4));
    EXPECT_EQ(bar.Estilo(), 4);

    bar.setContextUserName(QStringLiteral(" caja2 "));
    EXPECT_EQ(bar.ContextUserName(), QStringLiteral("caja2"));
    EXPECT_EQ(bar.Estilo(), 5);
    EXPECT_EQ(bar.NormalBackColor(), rgb(122, 122, 122));
    bar.setEstilo(9);
    EXPECT_EQ(bar.Estilo(), 2);
}

TEST_F(StyleTest, DarkLook)
{
    UtilKep bar;
    const int style = bar.Estilo();
    bar.AplicarEstiloVSCode(false, 24);
    EXPECT_TRUE(bar.EstiloVSCode());
    EXPECT_FALSE(bar.Horizontal());
    EXPECT_FALSE(bar.ShowCaptions());
    EXPECT_EQ(bar.IconPx(), 42);
    EXPECT_EQ(bar.IconSize(), 630);
    EXPECT_EQ(bar.ItemHeight(), 600);
    EXPECT_EQ(bar.ItemGap(), 0);
    EXPECT_EQ(bar.NormalBackColor(), rgb(52, 52, 52));
    EXPECT_EQ(bar.ActiveBackColor(), rgb(74, 74, 74));
    EXPECT_EQ(bar.ActiveBarColor(), rgb(255, 255, 255));
    EXPECT_EQ(bar.Estilo(), style);
    bar.AplicarEstiloVSCode(true, 24);
    EXPECT_EQ(bar.ItemHeight(), 520);
}

TEST_F(StyleTest, CaptionFontFromTheIniFile)
{
    writeStyles({QStringLiteral("[VENTAS01_EMPRESAFont]"), QStringLiteral("Font=DejaVu Serif")});
    UtilKep bar;
    EXPECT_EQ(bar.itemParts(0).captionFont.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(bar.itemParts(0).captionFont.pointSizeF(), 8.25);
}
