#include "platform/ado/exception.h"
#include "sharedwindows/gdisplay.h"
#include "sharedwindows/lbf_ctrldisplay.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSize>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QList<Lbf_CtrlDisplay *> banners()
{
    QList<Lbf_CtrlDisplay *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *banner = qobject_cast<Lbf_CtrlDisplay *>(widget))
            found += banner;
    }
    return found;
}

Lbf_CtrlDisplay *theBanner()
{
    const QList<Lbf_CtrlDisplay *> found = banners();
    return found.size() == 1 ? found.first() : nullptr;
}

QStringList lines(const Lbf_CtrlDisplay *banner)
{
    return {banner->LblCtrol[0]->text(), banner->LblCtrol[1]->text(),
            banner->LblCtrol[2]->text()};
}

class Banner : public ::testing::Test
{
protected:
    void TearDown() override { display.CartelCerrar(); }

    // The shown banner, after CartelInicio.
    Lbf_CtrlDisplay *start(const QString &titulo, bool permiteCancelar)
    {
        display.CartelInicio(titulo, permiteCancelar);
        return theBanner();
    }

    Dll_Display display;
    bool cancelado = true;
};

} // namespace

TEST_F(Banner, ShowsCentredModelessWithItsTitleAndButton)
{
    Lbf_CtrlDisplay *banner = start(QStringLiteral("Exportando"), true);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_FALSE(banner->isModal());
    EXPECT_EQ(banner->windowTitle(), "Exportando");
    EXPECT_EQ(banner->size(), QSize(523, 186));
    EXPECT_EQ(banner->geometry().center(),
              QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_TRUE(banner->CmdDisplayCancelar->isVisible());
    EXPECT_EQ(banner->CmdDisplayCancelar->text(), "&Cancelar");
    EXPECT_EQ(banner->Timer1->interval(), 100);
    EXPECT_TRUE(banner->Timer1->isActive());
    EXPECT_FALSE(banner->Image1->pixmap().isNull());
}

TEST_F(Banner, LinesLeftOutKeepTheirTextAndNullEmptiesOne)
{
    Lbf_CtrlDisplay *banner = start(QStringLiteral("t"), false);
    ASSERT_NE(banner, nullptr);

    display.CartelMostrar(cancelado, "uno", "dos", "tres");
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(lines(banner), QStringList({"uno", "dos", "tres"}));

    display.CartelMostrar(cancelado);
    EXPECT_EQ(lines(banner), QStringList({"uno", "dos", "tres"}));

    display.CartelMostrar(cancelado, std::nullopt, "nuevo");
    EXPECT_EQ(lines(banner), QStringList({"uno", "nuevo", "tres"}));

    display.CartelMostrar(cancelado, QVariant(), 1234567, 2.5);
    EXPECT_EQ(lines(banner), QStringList({"", "1234567", "2,5"}));

    // A value with no text form fails after the lines before it are written.
    try {
        display.CartelMostrar(cancelado, "antes", QVariant::fromValue(QSize(1, 2)), "nunca");
        FAIL() << "no error";
    } catch (const ado::Exception &error) {
        EXPECT_EQ(error.number(), 13);
    }
    EXPECT_EQ(lines(banner), QStringList({"antes", "1234567", "2,5"}));
}

TEST_F(Banner, CancelPressIsReportedByTheNextUpdate)
{
    Lbf_CtrlDisplay *banner = start(QStringLiteral("t"), true);
    ASSERT_NE(banner, nullptr);
    display.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);

    // A press that waits in the queue is handled by this update's event pump...
    QMetaObject::invokeMethod(banner->CmdDisplayCancelar, &QPushButton::click,
                              Qt::QueuedConnection);
    display.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(banner->CmdDisplayCancelar->text(), "Abortado");
    // ...and reported by the next one; a second press changes nothing.
    banner->CmdDisplayCancelar->click();
    display.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    EXPECT_TRUE(banner->CmdDisplayCancelar->isEnabled());
}

TEST_F(Banner, ANewBannerNeverStartsCancelled)
{
    display.CartelInicio(QStringLiteral("primero"), true);
    display.CartelMostrar(cancelado, "línea");
    theBanner()->CmdDisplayCancelar->click();
    display.CartelMostrar(cancelado);
    ASSERT_TRUE(cancelado);

    // Started again without closing: one window, the new title, the lines kept.
    display.CartelInicio(QStringLiteral("segundo"), true);
    display.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    ASSERT_EQ(banners().size(), 1);
    EXPECT_EQ(theBanner()->windowTitle(), "segundo");
    EXPECT_EQ(theBanner()->LblCtrol[0]->text(), "línea");

    // Closed and started again: a fresh window.
    theBanner()->CmdDisplayCancelar->click();
    theBanner()->Timer1_Timer();
    display.CartelCerrar();
    EXPECT_TRUE(banners().isEmpty());
    Lbf_CtrlDisplay *banner = start(QStringLiteral("tercero"), false);
    ASSERT_NE(banner, nullptr);
    display.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    EXPECT_FALSE(banner->CmdDisplayCancelar->isVisible());
    EXPECT_EQ(banner->CmdDisplayCancelar->text(), "&Cancelar");
    EXPECT_EQ(lines(banner), QStringList({"", "", ""}));
    EXPECT_EQ(banner->frameCounter(), 0);
}

TEST_F(Banner, AnimationLoopsOverTwelveFrames)
{
    Lbf_CtrlDisplay banner;
    QList<qint64> seen;
    for (int tick = 1; tick <= 13; ++tick) {
        banner.Timer1_Timer();
        seen += banner.Image1->pixmap().cacheKey();
        EXPECT_EQ(banner.frameCounter(), tick % 12);
    }
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[12], seen[0]);
}

TEST_F(Banner, CloseWithoutBannerLeavesNoWindow)
{
    display.CartelCerrar();
    EXPECT_TRUE(banners().isEmpty());
}

TEST_F(Banner, AlwaysVisibleChangesOnlyTheStackingOrder)
{
    Lbf_CtrlDisplay *banner = start(QStringLiteral("t"), false);
    ASSERT_NE(banner, nullptr);
    const QRect before = banner->geometry();
    display.Siempre_Visible(true);
    EXPECT_TRUE(banner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->geometry(), before);
    display.Siempre_Visible(false);
    EXPECT_FALSE(banner->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(Banner, OneSharedInstance)
{
    EXPECT_EQ(&gDisplay(), &gDisplay());
}
