#include "forms/drawnpictures.h"
#include "forms/programstyle.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool painted(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return true;
    return false;
}

TEST(ProgramStyle, StartUpPicturesAreDrawnAndTheOthersAreThePlatformStyles)
{
    ProgramStyle style;
    const int side = style.pixelMetric(QStyle::PM_SmallIconSize);
    for (const QStyle::StandardPixmap sp :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_ArrowUp, QStyle::SP_ArrowDown, QStyle::SP_BrowserReload,
          QStyle::SP_FileDialogDetailedView}) {
        SCOPED_TRACE(int(sp));
        const QImage pixmap = style.standardPixmap(sp).toImage();
        EXPECT_EQ(pixmap.size(), QSize(side, side));
        EXPECT_TRUE(painted(pixmap));
        EXPECT_EQ(pixmap, drawnpictures::pixmap(sp, side).toImage());
        EXPECT_EQ(style.standardIcon(sp).pixmap(16).toImage(),
                  drawnpictures::pixmap(sp, 16).toImage());
    }
    EXPECT_NE(style.standardPixmap(QStyle::SP_ArrowUp).toImage(),
              style.standardPixmap(QStyle::SP_ArrowDown).toImage());

    // Beneath it, the style named, or the platform's.
    EXPECT_EQ(ProgramStyle(QStringLiteral("Windows")).baseStyle()->name(),
              QStringLiteral("windows"));
    std::unique_ptr<QStyle> platform(QStyleFactory::create(style.baseStyle()->name()));
    EXPECT_FALSE(drawnpictures::drawn(QStyle::SP_MessageBoxWarning));
    EXPECT_EQ(style.standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage(),
              platform->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32).toImage());
}

TEST(ProgramStyle, AToolbarsOverflowButtonTakesTheDrawnChevrons)
{
    QApplication::setStyle(new ProgramStyle);
    {
        QToolBar bar;
        auto *overflow = bar.findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_NE(overflow, nullptr);
        EXPECT_EQ(overflow->icon().pixmap(12).toImage(),
                  drawnpictures::icon(QStyle::SP_ToolBarHorizontalExtensionButton)
                      .pixmap(12)
                      .toImage());
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

} // namespace
