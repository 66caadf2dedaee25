#include "controls/commandbar/barcolors.h"
#include "controls/commandbar/barunits.h"
#include "controls/commandbar/utilkep.h"
#include "tests/controls/commandbar/barfixture.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

using commandbar::rgb;
using commandbar::ShadeColor;

namespace {
const QColor kRed(220, 0, 0);
const QColor kGreen(0, 170, 0);
const QColor kBlue(0, 0, 230);
const QColor kYellow(240, 220, 0);

// A vertical bar of the default set whose GRABAR has normal, disabled and hover icons of three
// solid colours, and whose CERRAR has only a normal one.
class PaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString icons = folder.filePath(QStringLiteral("img_menu"));
        QDir().mkpath(icons);
        writeSolidPng(icons + QStringLiteral("/GRABAR.png"), QSize(32, 32), kRed);
        writeSolidPng(icons + QStringLiteral("/GRABAR_dis.png"), QSize(32, 32), kGreen);
        writeSolidPng(icons + QStringLiteral("/GRABAR_over.png"), QSize(32, 32), kBlue);
        writeSolidPng(icons + QStringLiteral("/CERRAR.png"), QSize(32, 32), kYellow);
        bar.resize(80, 1000);
        bar.RefreshIcons();
    }

    QColor iconOf(int index) const { return pixel(bar, boxCentre(bar, index)); }
    // A point of the item box that the icon does not cover.
    QColor backgroundOf(int index) const
    {
        return pixel(bar, boxPixels(bar, index).topLeft() + QPoint(1, 1));
    }

    TempProgramFolder folder;
    UtilKep bar;
};
} // namespace

TEST_F(PaintTest, IconFollowsTheItemState)
{
    const int grabar = 6;
    const int cerrar = 7;
    ASSERT_TRUE(bar.item(grabar).hasIcon);
    EXPECT_EQ(iconOf(grabar), kRed);
    EXPECT_EQ(iconOf(cerrar), kYellow);

    mouseMove(bar, boxCentre(bar, grabar));
    EXPECT_EQ(bar.hotItem(), grabar);
    EXPECT_EQ(iconOf(grabar), kBlue);
    mouseMove(bar, boxCentre(bar, cerrar));
    EXPECT_EQ(bar.hotItem(), cerrar);
    EXPECT_EQ(iconOf(grabar), kRed);
    EXPECT_EQ(iconOf(cerrar), kYellow);  // no hover file: hovering changes nothing
    mouseMove(bar, QPoint(75, 500));
    EXPECT_EQ(bar.hotItem(), -1);

    bar.SetItemEnabled(QStringLiteral("GRABAR"), false);
    EXPECT_EQ(iconOf(grabar), kGreen);
    mouseMove(bar, boxCentre(bar, grabar));
    EXPECT_EQ(bar.hotItem(), -1);
    EXPECT_EQ(iconOf(grabar), kGreen);

    bar.SetItemEnabled(QStringLiteral("GRABAR"), true);
    bar.setBarEnabled(false);
    EXPECT_EQ(iconOf(grabar), kGreen);
    EXPECT_EQ(iconOf(cerrar), kYellow);
    mouseMove(bar, boxCentre(bar, cerrar));
    EXPECT_EQ(bar.hotItem(), -1);
}

TEST_F(PaintTest, FiveColourStyles)
{
    struct Style
    {
        int number;
        commandbar::Colour normal, active, bar;
    };
    const Style styles[] = {
        {1, rgb(96, 138, 204), rgb(20, 78, 170), rgb(170, 205, 245)},
        {2, rgb(42, 42, 42), rgb(59, 59, 59), rgb(204, 204, 204)},
        {3, rgb(160, 155, 135), rgb(130, 125, 105), rgb(70, 70, 70)},
        {4, rgb(135, 133, 150), rgb(105, 103, 125), rgb(35, 75, 150)},
        {5, rgb(122, 122, 122), rgb(88, 88, 88), rgb(212, 212, 212)},
        {0, rgb(42, 42, 42), rgb(59, 59, 59), rgb(204, 204, 204)},
        {6, rgb(42, 42, 42), rgb(59, 59, 59), rgb(204, 204, 204)},
        {-1, rgb(42, 42, 42), rgb(59, 59, 59), rgb(204, 204, 204)},
    };
    for (const Style &style : styles) {
        SCOPED_TRACE(style.number);
        QMetaObject::invokeMethod(&bar, "ApplyColorStyle", Q_ARG(int, style.number));
        EXPECT_EQ(bar.Estilo(), commandbar::ClampStyle(style.number));
        EXPECT_EQ(bar.NormalBackColor(), style.normal);
        EXPECT_EQ(bar.ActiveBackColor(), style.active);
        EXPECT_EQ(bar.ActiveBarColor(), style.bar);
        EXPECT_EQ(bar.itemParts(0).barColour, style.bar);
        // The strip, an item, and the area outside the 1020-twip strip.
        EXPECT_EQ(pixel(bar, QPoint(2, 990)), colourOf(style.normal));
        EXPECT_EQ(backgroundOf(0), colourOf(style.normal));
        EXPECT_EQ(pixel(bar, QPoint(75, 500)), colourOf(ShadeColor(style.normal, 28)));
    }
}

TEST_F(PaintTest, ShadesOfDisabledAndActiveItems)
{
    bar.ApplyColorStyle(5);
    const commandbar::Colour normal = rgb(122, 122, 122);
    bar.SetItemEnabled(QStringLiteral("NUEVO"), false);
    EXPECT_EQ(backgroundOf(0), colourOf(ShadeColor(normal, -6)));
    EXPECT_EQ(bar.itemParts(0).captionColour, rgb(138, 138, 138));
    bar.SetItemBadge(QStringLiteral("NUEVO"), 2);
    EXPECT_EQ(bar.itemParts(0).badgeTextColour, rgb(120, 120, 120));

    bar.SetActive(QStringLiteral("BORRAR"));
    EXPECT_EQ(backgroundOf(1), colourOf(ShadeColor(normal, -20)));
    EXPECT_EQ(bar.itemParts(1).captionColour, rgb(250, 250, 250));
    EXPECT_EQ(backgroundOf(2), colourOf(normal));
    EXPECT_EQ(bar.itemParts(2).captionColour, rgb(255, 255, 255));

    // Style 2: the active item keeps its background; only the caption shows it.
    bar.ApplyColorStyle(2);
    EXPECT_EQ(backgroundOf(1), colourOf(rgb(42, 42, 42)));
    EXPECT_EQ(bar.itemParts(1).captionColour, rgb(250, 250, 250));

    // The active item shows its hover icon.
    bar.SetActive(QStringLiteral("GRABAR"));
    EXPECT_EQ(iconOf(6), kBlue);
}

TEST_F(PaintTest, MouseClickRaisesTheCaption)
{
    bar.ClearItems();
    bar.AddItem(QStringLiteral("CONSULTAR_50"), QStringLiteral("Consultar"));
    bar.AddItem(QStringLiteral("SALIR_50"), QStringLiteral("Cerrar"));
    QSignalSpy spy(&bar, &UtilKep::click);
    mouseClick(bar, boxCentre(bar, 1));
    EXPECT_EQ(firstArguments(spy), QStringList{QStringLiteral("Cerrar")});
    EXPECT_EQ(bar.activeItem(), 1);
    mouseClick(bar, twips::toPixels(bar.itemParts(0).caption).center());
    EXPECT_EQ(firstArguments(spy), (QStringList{QStringLiteral("Cerrar"), QStringLiteral("Consultar")}));

    spy.clear();
    mouseClick(bar, QPoint(75, 900));
    bar.SetItemEnabled(QStringLiteral("SALIR_50"), false);
    mouseClick(bar, boxCentre(bar, 1));
    bar.setBarEnabled(false);
    mouseClick(bar, boxCentre(bar, 0));
    EXPECT_TRUE(spy.isEmpty());
}

TEST_F(PaintTest, CheckableItemRaisesCheckClickFirst)
{
    bar.ClearItems();
    bar.AddItem(QStringLiteral("ADJ"), QStringLiteral("Adjuntos"), QString(), true);
    QStringList events;
    bool markDrawnBeforeClick = false;
    QObject::connect(&bar, &UtilKep::CheckClick, [&](const QString &caption, bool checked) {
        events << QStringLiteral("CheckClick %1 %2").arg(caption).arg(checked);
    });
    QObject::connect(&bar, &UtilKep::click, [&](const QString &caption) {
        events << QStringLiteral("click %1").arg(caption);
        markDrawnBeforeClick = bar.itemParts(0).checkShown && bar.itemParts(0).checked;
    });
    mouseClick(bar, boxCentre(bar, 0));
    EXPECT_EQ(events, (QStringList{QStringLiteral("CheckClick Adjuntos 1"),
                                   QStringLiteral("click Adjuntos")}));
    EXPECT_TRUE(markDrawnBeforeClick);
    EXPECT_TRUE(bar.ItemChecked(QStringLiteral("ADJ")));
    // A checkable item never takes the active look.
    EXPECT_EQ(bar.itemParts(0).captionColour, rgb(255, 255, 255));
    mouseClick(bar, boxCentre(bar, 0));
    EXPECT_FALSE(bar.ItemChecked(QStringLiteral("ADJ")));
}

TEST_F(PaintTest, HostFailuresInAClickStayWithTheHost)
{
    QObject::connect(&bar, &UtilKep::click, [](const QString &) {
        throw std::runtime_error("host failed");
    });
    mouseClick(bar, boxCentre(bar, 0));
    EXPECT_EQ(bar.activeItem(), 0);

    bar.AddItem(QStringLiteral("ADJ"), QStringLiteral("Adjuntos"), QString(), true);
    QObject::connect(&bar, &UtilKep::CheckClick, [](const QString &, bool) {
        throw std::runtime_error("host failed");
    });
    const int adj = bar.FindItem(QStringLiteral("ADJ"));
    mouseClick(bar, boxCentre(bar, adj));
    // The check stays toggled; the rest of the click does not run.
    EXPECT_TRUE(bar.ItemChecked(QStringLiteral("ADJ")));
    EXPECT_EQ(bar.activeItem(), 0);
}

TEST_F(PaintTest, IconsAreOnlyMadeSmaller)
{
    const QString icons = folder.filePath(QStringLiteral("img_menu"));
    writeSolidPng(icons + QStringLiteral("/A48.png"), QSize(48, 48), kRed);
    writeSolidPng(icons + QStringLiteral("/A16.png"), QSize(16, 16), kRed);
    writeSolidPng(icons + QStringLiteral("/A64.png"), QSize(64, 32), kRed);
    bar.ClearItems();
    for (const char *key : {"A48", "A16", "A64"})
        bar.AddItem(QString::fromUtf8(key), QString::fromUtf8(key));
    bar.setIconPx(32);
    ASSERT_EQ(boxPixels(bar, 0).size(), QSize(56, 35));
    EXPECT_EQ(bar.itemParts(0).iconRect, QRect(12, 1, 32, 32));
    EXPECT_EQ(bar.itemParts(1).iconRect, QRect(20, 9, 16, 16));
    EXPECT_EQ(bar.itemParts(2).iconRect, QRect(12, 9, 32, 16));
    EXPECT_EQ(pixel(bar, boxPixels(bar, 1).topLeft() + QPoint(20, 9)), kRed);
}

TEST_F(PaintTest, MarksOfCheckAndAttention)
{
    bar.ApplyColorStyle(2);
    bar.SetItemAttention(QStringLiteral("NUEVO"), true, rgb(250, 0, 0));
    // The dot's centre: 98 twips from the right and from the top of the box.
    const QRect box = boxPixels(bar, 0);
    EXPECT_EQ(pixel(bar, box.topLeft() + QPoint(box.width() - 7, 7)), QColor(250, 0, 0));
    bar.SetItemBadge(QStringLiteral("NUEVO"), 3);
    EXPECT_FALSE(bar.itemParts(0).dotShown);
    EXPECT_EQ(bar.itemParts(0).badgeBack, rgb(250, 0, 0));

    bar.AddItem(QStringLiteral("ADJ"), QStringLiteral("Adjuntos"), QString(), true);
    const int adj = bar.FindItem(QStringLiteral("ADJ"));
    EXPECT_TRUE(bar.itemParts(adj).checkShown);
    EXPECT_FALSE(bar.itemParts(adj).checked);
}
