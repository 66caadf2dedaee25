/*
 * Checks where the bar places boxes, captions, badges and dots for a given size and set of
 * options. Sizes are set in pixels, while itemParts() reports twips at 15 to the pixel, so a bar
 * 80 by 1000 measures 1200 by 15000. Tests resize the bar, change one option at a time, and
 * compare the edges of the shown boxes with evenly spaced expected positions. Those positions
 * depend on the default set, in which seven items are visible.
 */
#include "controls/commandbar/utilkep.h"
#include "tests/controls/commandbar/barfixture.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace {
class LayoutTest : public ::testing::Test
{
protected:
    // A hidden widget hears of its new size only when it is shown.
    void SetUp() override { bar.show(); }

    // The tops or the lefts of the visible items' boxes, in item order.
    QList<double> edges(bool top) const
    {
        QList<double> result;
        for (int i = 0; i < bar.itemCount(); ++i) {
            const QRectF &box = bar.itemParts(i).box;
            // Items without a shown box are skipped, so positions in the result count visible
            // items and are not item indexes.
            if (bar.itemParts(i).boxShown)
                result.append(top ? box.top() : box.left());
        }
        return result;
    }
    QList<double> tops() const { return edges(true); }
    QList<double> lefts() const { return edges(false); }

    TempProgramFolder folder;
    UtilKep bar;
};

// For example, steps(90, 940, 3) gives 90, 1030 and 1970.
QList<double> steps(double start, double step, int count)
{
    QList<double> result;
    for (int i = 0; i < count; ++i)
        result.append(start + i * step);
    return result;
}
} // namespace

TEST_F(LayoutTest, VerticalBarStacksItemsWithCaptions)
{
    bar.resize(80, 1000);
    ASSERT_FALSE(bar.isHorizontalLayout());
    // Seven visible items, 520 high, captions shown: each step is 520 + 400 + 20.
    EXPECT_EQ(tops(), steps(90, 940, 7));
    EXPECT_EQ(lefts(), QList<double>(7, 120));

    const ItemParts &nuevo = bar.itemParts(0);
    EXPECT_EQ(nuevo.box, QRectF(120, 90, 840, 520));
    EXPECT_TRUE(nuevo.captionShown);
    EXPECT_EQ(nuevo.caption.top(), 90 + 520 + 10);
    EXPECT_EQ(nuevo.caption.width(), 840);
    const double line = QFontMetricsF(nuevo.captionFont, &bar).height() * 15 + 45;
    EXPECT_EQ(nuevo.caption.height(), std::max(line, 400.0));
    // The side bar spans box and caption together. With a caption 400 high it ends at 1020 and is
    // 930 high. Its place is worked out even while it is not shown.
    EXPECT_EQ(nuevo.bar, QRectF(40, 90, 60, nuevo.caption.bottom() - 90));
    EXPECT_FALSE(nuevo.barShown);

    // The item gap adds to the step: 940 + 45 = 985. Without captions their 400 and the 20 below
    // them go, which leaves 520 + 45 = 565.
    bar.setItemGap(45);
    EXPECT_EQ(tops(), steps(90, 985, 7));
    bar.setShowCaptions(false);
    EXPECT_FALSE(bar.itemParts(0).captionShown);
    EXPECT_EQ(tops(), steps(90, 565, 7));
}

TEST_F(LayoutTest, CaptionGapYieldsToAShortBar)
{
    // Fixing the orientation keeps the sizes below from deciding it.
    bar.setHorizontal(false);
    for (const char *key : {"PLANILLA", "CLIENTE", "PEDIDO"})
        bar.SetItemVisible(QString::fromUtf8(key), true);
    bar.resize(80, 200);
    // 10 items in 3000 twips: the gap under the captions shrinks to 0; items run past the edge.
    EXPECT_EQ(tops(), steps(90, 920, 10));
    // A little more room: the gap is what is left, below the preferred 20.
    bar.resize(80, 620);  // 9300 twips: (9300 - 60 - 90 - 9200) / 9 = -5.5 -> 0
    EXPECT_EQ(tops(), steps(90, 920, 10));
    bar.resize(80, 626);  // 9390 twips: 4.4
    // The 40 twips left over are shared by nine gaps, 4.44 each, which has no exact binary value;
    // hence the tolerance.
    EXPECT_NEAR(tops().at(1) - tops().at(0), 924.44, 0.01);
}

TEST_F(LayoutTest, HorizontalBarRunsFromTheLeft)
{
    bar.resize(1200, 60);
    ASSERT_TRUE(bar.isHorizontalLayout());
    EXPECT_EQ(lefts(), steps(120, 960, 7));
    // TopOffset 10: the boxes start 50 twips above the control.
    EXPECT_EQ(tops(), QList<double>(7, -50));
    // A negative gap is accepted and draws the items closer: 960 - 60 = 900.
    bar.setButtonGap(-60);
    EXPECT_EQ(lefts(), steps(120, 900, 7));
    // The box top is the offset less 60, so 100 gives 40.
    bar.setTopOffset(100);
    EXPECT_EQ(tops(), QList<double>(7, 40));
}

TEST_F(LayoutTest, GroupGapFollowsTheBreakItem)
{
    bar.resize(1200, 60);
    bar.setGroupGap(200);
    // The key is trimmed and put in capitals when stored, and both names of the property share one
    // value.
    bar.setGroupBreakTag(QStringLiteral(" grabar "));
    EXPECT_EQ(bar.GroupBreakAfterTag(), QStringLiteral("GRABAR"));
    // NUEVO BORRAR REPORTE CONSULTAR CANCELAR GRABAR | CERRAR
    QList<double> expected = steps(120, 960, 7);
    // Only CERRAR comes after the break, so it alone moves, from 5880 to 6080.
    expected[6] += 200;
    EXPECT_EQ(lefts(), expected);

    // Once the break item is hidden its gap disappears too, and the six remaining items are evenly
    // spaced.
    bar.SetItemVisible(QStringLiteral("GRABAR"), false);
    EXPECT_EQ(lefts(), steps(120, 960, 6));

    bar.SetItemVisible(QStringLiteral("GRABAR"), true);
    bar.setHorizontal(false);
    bar.resize(80, 1000);
    bar.setGroupBreakAfterTag(QStringLiteral("NUEVO"));
    QList<double> vertical = steps(90, 940, 7);
    // Everything after NUEVO shifts by the same 200; the gap is not repeated between later items.
    for (int i = 1; i < 7; ++i)
        vertical[i] += 200;
    EXPECT_EQ(tops(), vertical);
}

TEST_F(LayoutTest, OrientationFollowsTheShapeUntilSet)
{
    // A square counts as horizontal; being one pixel narrower than high makes the bar vertical.
    bar.resize(134, 134);
    EXPECT_TRUE(bar.isHorizontalLayout());
    bar.resize(133, 134);
    EXPECT_FALSE(bar.isHorizontalLayout());
    // Setting the orientation ends the automatic choice, so the bar is horizontal although its
    // shape is still 133 by 134.
    bar.setHorizontal(true);
    EXPECT_FALSE(bar.AutoOrientacion());
    EXPECT_TRUE(bar.isHorizontalLayout());
    bar.setModoHorizontal(false);
    // This shape would give a horizontal bar if the orientation were still automatic.
    bar.resize(500, 60);
    EXPECT_FALSE(bar.isHorizontalLayout());
}

TEST_F(LayoutTest, HiddenAndAbsentItemsTakeNoRoom)
{
    bar.resize(80, 1000);
    bar.SetItemVisible(QStringLiteral("BORRAR"), false);
    EXPECT_FALSE(bar.itemParts(1).boxShown);
    EXPECT_FALSE(bar.itemParts(1).captionShown);
    // Later items close up: REPORTE takes the place of BORRAR at 1030.
    EXPECT_EQ(tops(), steps(90, 940, 6));
    bar.ClearItems();
    // Indexes of the removed items can still be asked for; they answer with nothing shown.
    for (int i = 0; i <= 18; ++i)
        EXPECT_FALSE(bar.itemParts(i).boxShown) << i;
}

TEST_F(LayoutTest, BadgeAndDotPositions)
{
    bar.resize(80, 1000);
    const QString consultar = QStringLiteral("CONSULTAR");
    const QRectF box = bar.itemParts(3).box;
    bar.SetItemBadge(consultar, 5);
    EXPECT_TRUE(bar.itemParts(3).badgeShown);
    // Placed from the top right corner. With the box at left 120 and top 2910, the right edge is
    // 960, so the badge starts at 645, 2985.
    EXPECT_EQ(bar.itemParts(3).badge, QRectF(box.right() - 315, box.top() + 75, 240, 225));
    EXPECT_EQ(bar.itemParts(3).badgeText, QStringLiteral("5"));

    // A count of 0 removes the badge, which lets the attention dot appear. The dot reuses the
    // badge rectangle with its own size and offsets.
    bar.SetItemBadge(consultar, 0);
    bar.SetItemAttention(consultar, true);
    EXPECT_FALSE(bar.itemParts(3).badgeShown);
    EXPECT_TRUE(bar.itemParts(3).dotShown);
    EXPECT_EQ(bar.itemParts(3).badge, QRectF(box.right() - 210, box.top() + 60, 180, 180));

    // A count takes precedence over the dot, and the attention colour passes to the background of
    // the badge.
    bar.SetItemBadge(consultar, 3);
    EXPECT_FALSE(bar.itemParts(3).dotShown);
    EXPECT_EQ(bar.itemParts(3).badgeBack, commandbar::rgb(220, 64, 64));
    for (const auto &[count, text] : {std::pair{99, "99"}, {100, "99+"}, {5000, "99+"}}) {
        bar.SetItemBadge(consultar, count);
        EXPECT_EQ(bar.itemParts(3).badgeText, QString::fromUtf8(text));
    }

    // A hidden item shows nothing; its badge appears once it is shown.
    bar.SetItemBadge(QStringLiteral("PLANILLA"), 7);
    EXPECT_FALSE(bar.itemParts(4).badgeShown);
    bar.SetItemVisible(QStringLiteral("PLANILLA"), true);
    EXPECT_TRUE(bar.itemParts(4).badgeShown);
}

TEST_F(LayoutTest, CaptionsAreFittedOnOneLine)
{
    bar.resize(80, 1000);
    bar.ClearItems();
    const QString longCaption = QStringLiteral("Procesar con inteligencia artificial");
    bar.AddItem(QStringLiteral("IA"), longCaption);
    bar.AddItem(QStringLiteral("NUEVO"), QStringLiteral("Ir\r\nya"));
    // Taken after both items are added, so it describes the finished layout.
    const ItemParts &ia = bar.itemParts(0);
    const QFontMetricsF metrics(ia.captionFont, &bar);
    EXPECT_TRUE(ia.captionText.endsWith(QStringLiteral("...")));
    // Spaces become no-break spaces, so the text offers no space at which to wrap.
    EXPECT_FALSE(ia.captionText.contains(u' '));
    EXPECT_LE(metrics.horizontalAdvance(ia.captionText) * 15, 820);
    // The replacement is one for one, so turning it back keeps the length and allows comparison
    // with the source caption.
    const QString plain = QString(ia.captionText).replace(QChar(0xA0), u' ');
    EXPECT_TRUE(longCaption.startsWith(plain.chopped(3)));
    // One character more would not have fitted.
    const QString longer = longCaption.left(plain.size() - 2) + QStringLiteral("...");
    EXPECT_GT(metrics.horizontalAdvance(longer) * 15, 820);

    // Carriage return and line feed are replaced separately, giving two no-break spaces.
    EXPECT_EQ(bar.itemParts(1).captionText, QStringLiteral("Ir\u00A0\u00A0ya"));
}
