#include "controls/commandbar/barcolors.h"
#include "controls/commandbar/propertybag.h"
#include "controls/commandbar/utilkep.h"
#include "tests/controls/commandbar/barfixture.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
class PropertiesTest : public ::testing::Test
{
protected:
    TempProgramFolder folder;
};
} // namespace

TEST(PropertyBag, DefaultsAreNotWrittenAndNamesIgnoreCase)
{
    PropertyBag bag;
    bag.write(QStringLiteral("ItemHeight"), 520.0f, 520.0f);
    EXPECT_FALSE(bag.contains(QStringLiteral("ItemHeight")));
    bag.write(QStringLiteral("ItemHeight"), 700.0f, 520);
    EXPECT_EQ(bag.read(QStringLiteral("itemheight"), 600.0f).toFloat(), 700.0f);
    bag.write(QStringLiteral("ITEMHEIGHT"), 520.0f, 520.0f);
    EXPECT_FALSE(bag.contains(QStringLiteral("ItemHeight")));
    EXPECT_EQ(bag.read(QStringLiteral("ItemHeight"), 600.0f).toFloat(), 600.0f);

    bag.write(QStringLiteral("consultarEnabled"), false);
    bag.write(QStringLiteral("ConsultarEnabled"), true);
    EXPECT_EQ(bag.names(), QStringList{QStringLiteral("consultarEnabled")});
    EXPECT_TRUE(bag.read(QStringLiteral("CONSULTARENABLED")).toBool());
    bag.write(QStringLiteral("GroupBreakTag"), QString(), QString());
    bag.write(QStringLiteral("Flag"), false, 0);
    EXPECT_EQ(bag.size(), 2);
}

TEST_F(PropertiesTest, NewControlSavedAndLoadedAgain)
{
    UtilKep saved;
    saved.setProperty("GrabarEnabled", false);
    saved.setProperty("PlanillaVisible", true);
    saved.setProperty("ConsultaEnabled", false);
    PropertyBag bag;
    saved.writeProperties(bag);
    EXPECT_FALSE(bag.contains(QStringLiteral("ItemHeight")));
    EXPECT_FALSE(bag.contains(QStringLiteral("TopOffset")));
    EXPECT_EQ(bag.read(QStringLiteral("IconPx")).toInt(), 42);
    EXPECT_EQ(bag.read(QStringLiteral("TamanoIcono")).toInt(), 42);
    EXPECT_EQ(bag.read(QStringLiteral("IconSize")).toFloat(), 630.0f);
    EXPECT_FALSE(bag.read(QStringLiteral("consultarEnabled"), true).toBool());
    EXPECT_TRUE(bag.contains(QStringLiteral("CausVisible")));
    EXPECT_TRUE(bag.contains(QStringLiteral("Estilo")));  // style 1 from the absent INI file

    UtilKep loaded;
    loaded.readProperties(bag);
    EXPECT_EQ(loaded.ItemHeight(), 600);  // not the 520 that was saved
    EXPECT_EQ(loaded.ItemGap(), 0);
    EXPECT_EQ(loaded.IconPx(), 42);
    EXPECT_EQ(loaded.TopOffset(), 10);
    EXPECT_TRUE(loaded.ShowCaptions());
    EXPECT_TRUE(loaded.AutoOrientacion());
    EXPECT_TRUE(loaded.ImpresoraCheckable());
    EXPECT_FALSE(loaded.ItemEnabled(QStringLiteral("GRABAR")));
    EXPECT_TRUE(loaded.ItemVisible(QStringLiteral("PLANILLA")));
    EXPECT_FALSE(loaded.ItemEnabled(QStringLiteral("CONSULTAR")));
    EXPECT_TRUE(loaded.ItemEnabled(QStringLiteral("NUEVO")));

    PropertyBag again;
    loaded.writeProperties(again);
    EXPECT_EQ(again.read(QStringLiteral("ItemHeight")).toFloat(), 600.0f);
}

TEST_F(PropertiesTest, GapKeysOfOlderDesigns)
{
    struct Case
    {
        PropertyBag bag;
        float gap;
    };
    const Case cases[] = {
        {{}, 0},
        {{{QStringLiteral("SeparacionBotones"), 60}}, 60},
        {{{QStringLiteral("SeparacionBotones"), 60}, {QStringLiteral("ButtonGap"), 45}}, 45},
        {{{QStringLiteral("ItemGap"), 30}}, 0},
        {{{QStringLiteral("ItemGap"), 31}}, 31},
        {{{QStringLiteral("ItemGap"), -500}}, -300},
    };
    for (const Case &c : cases) {
        UtilKep bar;
        bar.readProperties(c.bag);
        EXPECT_EQ(bar.ItemGap(), c.gap) << c.bag.names().join(u',').toStdString();
    }
}

TEST_F(PropertiesTest, LoadingReadsAliasesAndIgnoresTheStoredStyle)
{
    UtilKep bar;
    bar.readProperties({{QStringLiteral("ConTitulo"), false},
                        {QStringLiteral("ShowCaptions"), true},
                        {QStringLiteral("ModoHorizontal"), true},
                        {QStringLiteral("TopBotones"), 90.0f},
                        {QStringLiteral("GroupBreakTag"), QStringLiteral(" grabar ")},
                        {QStringLiteral("TamanoIcono"), 0},
                        {QStringLiteral("Estilo"), 4},
                        {QStringLiteral("NormalBackColor"), commandbar::rgb(1, 2, 3)},
                        {QStringLiteral("ContextDbName"), QStringLiteral("OTRA")}});
    EXPECT_FALSE(bar.ShowCaptions());
    EXPECT_TRUE(bar.Horizontal());
    EXPECT_EQ(bar.TopOffset(), 90);
    EXPECT_EQ(bar.GroupBreakAfterTag(), QStringLiteral("GRABAR"));
    EXPECT_EQ(bar.IconPx(), 42);
    EXPECT_EQ(bar.IconSize(), 630);
    EXPECT_EQ(bar.Estilo(), 1);
    EXPECT_EQ(bar.NormalBackColor(), commandbar::rgb(96, 138, 204));
    EXPECT_EQ(bar.ContextDbName(), QStringLiteral("OTRA"));

    UtilKep small;
    small.readProperties({{QStringLiteral("IconSize"), 480.0f}});
    EXPECT_EQ(small.IconPx(), 32);
    UtilKep dark;
    dark.readProperties({{QStringLiteral("EstiloVSCode"), true},
                         {QStringLiteral("ShowCaptions"), false}});
    EXPECT_EQ(dark.NormalBackColor(), commandbar::rgb(52, 52, 52));
    EXPECT_EQ(dark.ItemHeight(), 600);
}

TEST_F(PropertiesTest, IconFolderComesFromTheIniFile)
{
    UtilKep bar;
    bar.readProperties({{QStringLiteral("ImageFolder"), QStringLiteral("/ignorada")}});
    EXPECT_EQ(bar.ImageFolder(), folder.path() + QStringLiteral("/img_menu/"));

    writeIni(folder.filePath(QStringLiteral("Zq418mt.ini")),
             {QStringLiteral("[VornGestion]"), QStringLiteral("PathSistema=/opt/vorn")});
    bar.readProperties({});
    EXPECT_EQ(bar.ImageFolder(), QStringLiteral("/opt/vorn/img_menu/"));
}

TEST_F(PropertiesTest, SettersCorrectValuesAndNotify)
{
    UtilKep bar;
    QSignalSpy spy(&bar, &UtilKep::propertyChanged);
    bar.setItemHeight(100);
    EXPECT_EQ(bar.ItemHeight(), 480);
    bar.setGroupGap(-5);
    EXPECT_EQ(bar.GroupGap(), 0);
    bar.setItemGap(-500);
    EXPECT_EQ(bar.ItemGap(), -300);
    bar.setIconPx(0);
    EXPECT_EQ(bar.IconPx(), 42);
    EXPECT_EQ(bar.IconSize(), 630);
    EXPECT_EQ(firstArguments(spy), (QStringList{QStringLiteral("ItemHeight"), QStringLiteral("GroupGap"),
                                         QStringLiteral("ItemGap"), QStringLiteral("IconPx")}));

    spy.clear();
    bar.setIconSize(0);
    EXPECT_EQ(bar.IconSize(), 630);
    EXPECT_TRUE(spy.isEmpty());
    bar.setIconSize(360);
    EXPECT_EQ(bar.IconPx(), 24);
    bar.setSeparacionBotones(15);
    bar.setTopBotones(20);
    bar.setTamanoIcono(16);
    bar.setDebugMode(true);
    EXPECT_EQ(bar.ItemGap(), 15);
    EXPECT_EQ(bar.TopOffset(), 20);
    EXPECT_EQ(bar.IconSize(), 240);
    EXPECT_EQ(firstArguments(spy),
              (QStringList{QStringLiteral("IconSize"), QStringLiteral("ButtonGap"),
                           QStringLiteral("SeparacionBotones"), QStringLiteral("TopOffset"),
                           QStringLiteral("TopBotones"), QStringLiteral("IconPx"),
                           QStringLiteral("TamanoIcono"), QStringLiteral("DebugMode")}));

    bar.setProperty("Enabled", QStringLiteral("0"));
    EXPECT_FALSE(bar.Enabled().toBool());
    bar.setProperty("ConTitulo", 0);
    EXPECT_FALSE(bar.ShowCaptions());
}
