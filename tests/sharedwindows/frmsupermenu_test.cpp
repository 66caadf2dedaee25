#include "tests/support/printers.h"
#include "platform/ado/exception.h"
#include "sharedwindows/frmsupermenu.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

enum Menu { Tabla = 0, Colores = 1, Fuentes = 2, Tamanos = 3, Ninguno = 4 };

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void move(QWidget *w, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    mouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
}

void release(QWidget *w, QPoint at)
{
    mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

class Picker : public ::testing::Test
{
protected:
    Picker()
    {
        owner.setGeometry(100, 100, 400, 300);
        owner.show();
        QPalette p = menu.palette();
        p.setColor(QPalette::Highlight, QColor(0, 120, 215));
        menu.setPalette(p);
    }

    void show(qint32 type) { menu.ShowPopMenu(type, &owner, 300, 450); }

    QWidget owner;
    FrmSuperMenu menu;
};

} // namespace

TEST_F(Picker, EachMenuOpensAtItsPlaceAndSize)
{
    const std::pair<qint32, QSize> cases[] = {
        {Tabla, {154, 140}}, {Colores, {168, 147}}, {Fuentes, {235, 272}}, {Tamanos, {217, 198}}};
    for (const auto &[type, size] : cases) {
        show(type);
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.size(), size) << type;
        EXPECT_EQ(menu.pos(), owner.mapToGlobal(QPoint(20, 30))) << type;
        EXPECT_EQ(menu.currentIndex(), -1);
        menu.hide();
    }
}

TEST_F(Picker, AceptBeforeAnyChoice)
{
    show(Colores);
    menu.Acept();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.ResultColor, -1);
    EXPECT_FALSE(menu.MoreColor);
    show(Fuentes);
    menu.Acept();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.ResultFontName, "");
    show(Tamanos);
    menu.Acept();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.ResultSize, 0);
}

TEST_F(Picker, SelectIndexWrapsToTheFirstOrTheLastItem)
{
    struct Case
    {
        qint32 type;
        QList<qint32> moves;
        qint32 expected;
    };
    const Case cases[] = {
        {Colores, {1}, 0},       {Colores, {-1}, 41},     {Colores, {0}, 41},
        {Fuentes, {-1}, 8},      {Tamanos, {0}, 6},       {Colores, {-1, 1}, 0},
        {Colores, {-1, -3, 8}, 0}, // from 38, eight on is the first item, not 6
        {Colores, {1, 3, -8}, 41},
    };
    for (const Case &c : cases) {
        show(c.type);
        for (qint32 step : c.moves)
            menu.SelectIndex(step);
        EXPECT_EQ(menu.currentIndex(), c.expected) << c.type << " " << c.moves.size();
    }
    show(Colores);
    menu.SelectIndex(2);
    EXPECT_THROW(menu.SelectIndex(std::numeric_limits<qint32>::max()), ado::Exception);
}

TEST_F(Picker, TheCurrentItemIsDrawnWithTheBlendedHighlight)
{
    EXPECT_EQ(FrmSuperMenu::BlendColor(QColor(0, 120, 215), QColor(252, 252, 249), 120),
              QColor(133, 190, 233));
    show(Colores);
    EXPECT_EQ(menu.imagen().pixelColor(5, 25), QColor(252, 252, 249));
    menu.SelectIndex(1);
    EXPECT_EQ(menu.imagen().pixelColor(5, 25), QColor(133, 190, 233));
    EXPECT_EQ(menu.imagen().pixelColor(4, 24), QColor(0, 120, 215));  // the item's outline
    EXPECT_EQ(menu.imagen().pixelColor(10, 30), QColor(0, 0, 0));     // the black swatch
    menu.SelectIndex(1);
    EXPECT_EQ(menu.imagen().pixelColor(5, 25), QColor(252, 252, 249));
    EXPECT_EQ(menu.imagen().pixelColor(30, 30), QColor(0x99, 0x33, 0x00));
}

TEST_F(Picker, ReleasingOnAColourChoosesIt)
{
    show(Colores);
    release(&menu, QPoint(1, 1)); // the frame: no item
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.ResultColor, -1);
    release(&menu, QPoint(30, 50)); // item 9, FF6600 as a COLORREF
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.ResultColor, 0x0066FF);
    show(Colores);
    release(&menu, QPoint(80, 10)); // "Automático"
    EXPECT_EQ(menu.ResultColor, 0);
    show(Colores);
    release(&menu, QPoint(80, 130)); // "Más Colores..."
    EXPECT_TRUE(menu.MoreColor);
    EXPECT_EQ(menu.ResultColor, -1);
}

TEST_F(Picker, ReleasingOnAFaceOrASizeChoosesIt)
{
    show(Fuentes);
    move(&menu, QPoint(100, 100));
    EXPECT_EQ(menu.currentIndex(), 3);
    release(&menu, QPoint(100, 100));
    EXPECT_EQ(menu.ResultFontName, "Garamond");
    show(Tamanos);
    release(&menu, QPoint(50, 80));
    EXPECT_EQ(menu.ResultSize, 5);
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(Picker, TheTableFollowsThePointerAndGrowsWhileDragged)
{
    show(Tabla);
    EXPECT_EQ(menu.leyendaTabla(), "Cancelar");
    const struct
    {
        QPoint at;
        qint32 x, y;
        const char *caption;
    } cases[] = {
        {{45, 70}, 2, 3, "2 por 3 Tabla"},
        {{32, 32}, 1, 1, "1 por 1 Tabla"},
        {{0, 0}, 0, 0, "Cancelar"},
    };
    for (const auto &c : cases) {
        move(&menu, c.at);
        EXPECT_EQ(menu.TablaX, c.x);
        EXPECT_EQ(menu.TablaY, c.y);
        EXPECT_EQ(menu.leyendaTabla(), c.caption);
    }

    move(&menu, QPoint(165, 60), Qt::LeftButton);
    EXPECT_EQ(menu.width(), 184); // 5.5 cells: the half goes to the even number
    move(&menu, QPoint(200, 60), Qt::LeftButton);
    EXPECT_EQ(menu.width(), 214);
    move(&menu, QPoint(100, 130), Qt::LeftButton);
    EXPECT_EQ(menu.height(), 170);
    EXPECT_EQ(menu.TablaX, 4);
    EXPECT_EQ(menu.TablaY, 5);
    release(&menu, QPoint(100, 130));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.TablaX, 4);
}

TEST_F(Picker, APressOnTheCaptionStripHidesWithTheLastPaintedTable)
{
    show(Tabla);
    move(&menu, QPoint(45, 70));
    mouse(&menu, QEvent::MouseButtonPress, QPoint(45, 125), Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(menu.TablaX, 2);
    EXPECT_EQ(menu.TablaY, 3);
}

TEST_F(Picker, LeavingTheMenuClearsTheHighlightAfterTheTimer)
{
    show(Colores);
    QCursor::setPos(menu.mapToGlobal(QPoint(30, 50)));
    move(&menu, QPoint(30, 50));
    EXPECT_EQ(menu.currentIndex(), 9);
    QCursor::setPos(owner.mapToGlobal(QPoint(390, 290)));
    QTest::qWait(250);
    EXPECT_EQ(menu.currentIndex(), -1);
    menu.SelectIndex(1);
    EXPECT_EQ(menu.currentIndex(), 0);
}

TEST_F(Picker, TypeFourOnlyShowsTheWindow)
{
    FrmSuperMenu fresh;
    fresh.ShowPopMenu(Ninguno, &owner, 0, 0);
    EXPECT_TRUE(fresh.isVisible());
    release(&fresh, QPoint(10, 10));
    EXPECT_TRUE(fresh.isVisible());
    EXPECT_EQ(fresh.ResultSmyle, 0);

    show(Tamanos);
    menu.hide();
    menu.ShowPopMenu(Ninguno, &owner, 0, 0);
    EXPECT_EQ(menu.size(), QSize(217, 198)); // keeps the last place, size and items
    release(&menu, QPoint(50, 20));
    EXPECT_EQ(menu.ResultSmyle, 2);
}
