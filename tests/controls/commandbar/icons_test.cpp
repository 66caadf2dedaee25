/*
 * Checks how the bar picks an icon file for each item, when it rereads it, and what it does with a
 * file it cannot decode. Tests write images below a temporary program folder, call RefreshIcons or
 * another call that looks them up, then read item() for the chosen paths and itemParts() for the
 * loaded image. Having a file and having a usable image are separate states, and both are checked.
 */
#include "controls/commandbar/utilkep.h"
#include "tests/controls/commandbar/barfixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {
class IconsTest : public ::testing::Test
{
protected:
    QString makeFolder(const QString &relative)
    {
        const QString path = folder.filePath(relative);
        QDir().mkpath(path);
        return path;
    }

    // Declared before bar, so the folder exists when the bar is constructed and is destroyed after
    // it.
    TempProgramFolder folder;
    UtilKep bar;
};
} // namespace

TEST_F(IconsTest, FolderFallsBackBesideTheProgram)
{
    // No icon folder anywhere: the program folder itself.
    writeSolidPng(folder.filePath(QStringLiteral("NUEVO.png")), QSize(8, 8), Qt::red);
    // The missing folder is still stored, with a slash added, while the lookup itself falls back
    // to the program folder.
    bar.setImageFolder(QStringLiteral("/no/existe"));
    EXPECT_EQ(bar.ImageFolder(), QStringLiteral("/no/existe/"));
    EXPECT_EQ(bar.item(0).iconFile, folder.filePath(QStringLiteral("NUEVO.png")));
    EXPECT_TRUE(bar.item(0).hasIcon);

    // Each folder added from here on outranks the ones before it. Earlier files stay in place, so
    // a changed path proves precedence: img_menu, then imagenes/img_menu, then Images/IMG_MENU,
    // then the program folder.
    const QString images = makeFolder(QStringLiteral("Images/IMG_MENU"));
    writeSolidPng(images + QStringLiteral("/NUEVO.png"), QSize(8, 8), Qt::red);
    bar.RefreshIcons();
    EXPECT_EQ(bar.item(0).iconFile, images + QStringLiteral("/NUEVO.png"));

    const QString imagenes = makeFolder(QStringLiteral("imagenes/img_menu"));
    writeSolidPng(imagenes + QStringLiteral("/NUEVO.png"), QSize(8, 8), Qt::red);
    bar.RefreshIcons();
    EXPECT_EQ(bar.item(0).iconFile, imagenes + QStringLiteral("/NUEVO.png"));

    const QString menu = makeFolder(QStringLiteral("img_menu"));
    writeSolidPng(menu + QStringLiteral("/NUEVO.png"), QSize(8, 8), Qt::red);
    bar.RefreshIcons();
    EXPECT_EQ(bar.item(0).iconFile, menu + QStringLiteral("/NUEVO.png"));

    const QString own = makeFolder(QStringLiteral("propios"));
    // An existing folder ends the fallback even when it is empty: img_menu still holds NUEVO.png,
    // yet the item loses its icon.
    bar.LoadIconsFromFolder(own);
    EXPECT_EQ(bar.ImageFolder(), own + u'/');
    EXPECT_TRUE(bar.item(0).iconFile.isEmpty());
    EXPECT_FALSE(bar.item(0).hasIcon);
}

// A host window builds its bar in code and never hands it design data.
TEST(IconsOfABarBuiltInCode, ShowFromTheStart)
{
    TempProgramFolder folder;
    const QString menu = folder.filePath(QStringLiteral("img_menu"));
    QDir().mkpath(menu);
    const QColor red(220, 0, 0);
    writeSolidPng(menu + QStringLiteral("/GRABAR.png"), QSize(32, 32), red);
    QWidget host;
    // The image is on disk before the bar is built, and no refresh is called here. The host owns
    // the bar and is destroyed before the folder.
    auto *bar = new UtilKep(&host);
    bar->resize(80, 1000);
    host.resize(80, 1000);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const int grabar = bar->FindItem(QStringLiteral("GRABAR"));
    ASSERT_GE(grabar, 0);
    EXPECT_EQ(bar->item(grabar).iconFile, menu + QStringLiteral("/GRABAR.png"));
    EXPECT_TRUE(bar->item(grabar).hasIcon);
    // An exact match at the centre of the box shows that the icon is really painted, not just
    // found.
    EXPECT_EQ(pixel(*bar, boxCentre(*bar, grabar)), red);
}

TEST_F(IconsTest, FilesAreFoundWithoutRegardToCase)
{
    const QString menu = makeFolder(QStringLiteral("img_menu"));
    writeSolidPng(menu + QStringLiteral("/grabar.PNG"), QSize(8, 8), Qt::red);
    writeSolidPng(menu + QStringLiteral("/Grabar_DIS.png"), QSize(8, 8), Qt::green);
    // GRABAR is already in the default set, so this updates item 6 instead of adding one;
    // itemParts(6) below relies on that.
    bar.AddItem(QStringLiteral("Grabar"), QStringLiteral("Grabar"));
    const CommandItem &grabar = bar.item(bar.FindItem(QStringLiteral("GRABAR")));
    EXPECT_EQ(grabar.iconFile, menu + QStringLiteral("/grabar.PNG"));
    EXPECT_EQ(grabar.disabledFile, menu + QStringLiteral("/Grabar_DIS.png"));
    EXPECT_TRUE(grabar.hoverFile.isEmpty());
    EXPECT_TRUE(grabar.hasIcon);
    EXPECT_FALSE(bar.itemParts(6).icon.isNull());
}

TEST_F(IconsTest, UnreadableFilesDrawNothing)
{
    const QString menu = makeFolder(QStringLiteral("img_menu"));
    QFile corrupt(menu + QStringLiteral("/NUEVO.png"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("\xFF\xD8\xFF\xE0 no es una imagen");
    corrupt.close();
    bar.RefreshIcons();
    // hasIcon tells that a file was found, not that it could be decoded; the null image shows the
    // failure.
    EXPECT_TRUE(bar.item(0).hasIcon);
    EXPECT_TRUE(bar.itemParts(0).icon.isNull());
    // Painting with the null image must still work.
    EXPECT_FALSE(bar.grab().isNull());
}

TEST_F(IconsTest, ChangedFilesAreReadAgain)
{
    const QString menu = makeFolder(QStringLiteral("img_menu"));
    writeSolidPng(menu + QStringLiteral("/NUEVO.png"), QSize(8, 8), Qt::red);
    bar.RefreshIcons();
    EXPECT_EQ(bar.itemParts(0).icon.size(), QSize(8, 8));
    // The path stays the same and just the contents change, so an image remembered by path alone
    // would still be 8 by 8 and red.
    writeSolidPng(menu + QStringLiteral("/NUEVO.png"), QSize(12, 12), Qt::blue);
    bar.RefreshIcons();
    EXPECT_EQ(bar.itemParts(0).icon.size(), QSize(12, 12));
    EXPECT_EQ(bar.itemParts(0).icon.pixelColor(0, 0), QColor(Qt::blue));
}
