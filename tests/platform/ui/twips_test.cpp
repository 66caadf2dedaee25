#include "platform/ui/centre.h"
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

TEST(Twips, PixelsRoundHalvesToEvenAndRectanglesKeepTheirEdges)
{
    EXPECT_EQ(twips::fromPixels(32), 480);
    struct Case { double twips; int pixels; };
    const Case cases[] = {{0, 0}, {15, 1}, {1000, 67}, {7.4, 0}, {22.5, 2}, {37.5, 2},
                          {52.5, 4}, {-22.5, -2}};
    for (const Case &c : cases)
        EXPECT_EQ(twips::toPixels(c.twips), c.pixels) << c.twips;

    // Two boxes side by side touch on screen even where their own widths would round apart.
    const QRect left = twips::rect(0, 0, 1000, 300);
    const QRect right = twips::rect(1000, 0, 1000, 300);
    EXPECT_EQ(left, QRect(0, 0, 67, 20));
    EXPECT_EQ(right.left(), left.right() + 1);
    EXPECT_EQ(right.width(), 66);
}

TEST(Twips, WindowsAreCentredOnTheScreen)
{
    QWidget window;
    window.resize(301, 120);
    ui::centreOnScreen(window);
    const QRect area = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window.x(), area.x() + (area.width() - 301) / 2);
    EXPECT_EQ(window.y(), area.y() + (area.height() - 120) / 2);
}
