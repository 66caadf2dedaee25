#include "tests/support/printers.h"
#include "tests/support/programfolder.h"
#include "tests/support/scripteddialogs.h"
#include "sharedwindows/frmimgnew.h"
#include "sharedwindows/picturebox.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Where the red test picture lies on the picture box's drawing.
QRect drawn(const PictureBox *box)
{
    const QImage image = box->Image();
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

void expectNear(const QRect &actual, const QRect &expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1) << "left";
    EXPECT_NEAR(actual.top(), expected.top(), 1) << "top";
    EXPECT_NEAR(actual.width(), expected.width(), 1) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), 1) << "height";
}

class Viewer : public ::testing::Test
{
protected:
    void picture(const QString &name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder.filePath(name)));
    }

    TempProgramFolder folder;
    FrmImgNew viewer;
};

} // namespace

TEST_F(Viewer, ASmallPictureKeepsItsSizeCentredInThePictureBox)
{
    picture("chica.png", 100, 80);
    viewer.pImagen = QStringLiteral("chica.png");
    viewer.show();
    EXPECT_EQ(viewer.windowTitle(), "chica.png"); // relative, as given
    const QSize box = viewer.Picture1->size();
    EXPECT_EQ(box, viewer.frameGeometry().size());
    expectNear(drawn(viewer.Picture1),
               QRect((box.width() - 100) / 2, (box.height() - 80) / 2, 100, 80));
}

TEST_F(Viewer, ALargePictureFollowsTheWindowSizeButNeverGrowsPastItsOwn)
{
    picture("ancha.png", 1200, 300);
    viewer.pImagen = folder.filePath("ancha.png");
    viewer.show();
    QSize box = viewer.Picture1->size();
    expectNear(drawn(viewer.Picture1),
               QRect(0, (box.height() - box.width() / 4) / 2, box.width(), box.width() / 4));

    viewer.resize(400, 300);
    box = viewer.Picture1->size();
    EXPECT_EQ(box, viewer.frameGeometry().size());
    expectNear(drawn(viewer.Picture1),
               QRect(0, (box.height() - box.width() / 4) / 2, box.width(), box.width() / 4));

    viewer.resize(1500, 700);
    box = viewer.Picture1->size();
    expectNear(drawn(viewer.Picture1),
               QRect((box.width() - 1200) / 2, (box.height() - 300) / 2, 1200, 300));
}

TEST_F(Viewer, AMissingFileAsksAndIgnoreLeavesAnEmptyBox)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerIgnore);
    viewer.pImagen = QStringLiteral("falta.jpg");
    viewer.show();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.contains("falta.jpg"));
    EXPECT_EQ(dialogs.asked()[0].buttons(), ui::AbortRetryIgnore);
    EXPECT_TRUE(drawn(viewer.Picture1).isEmpty());
    EXPECT_EQ(viewer.windowTitle(), "falta.jpg");
}

TEST_F(Viewer, RetryLoadsTheFileAgain)
{
    // The file turns up while the error dialog is open.
    class PutsTheFileInPlace : public ScriptedDialogs
    {
    public:
        std::function<void()> onQuestion;
        int messageBox(const QString &text, int style, const QString &title) override
        {
            onQuestion();
            return ScriptedDialogs::messageBox(text, style, title);
        }
    } dialogs;
    dialogs.onQuestion = [this] { picture("luego.png", 50, 40); };
    dialogs.answer(ui::AnswerRetry);
    viewer.pImagen = QStringLiteral("luego.png");
    viewer.show();
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(drawn(viewer.Picture1).size(), QSize(50, 40));
}

TEST_F(Viewer, AnEmptyOrShortPathShowsNothingAndAsksNothing)
{
    for (const QString &path : {QString(), QStringLiteral("C:")}) {
        ScriptedDialogs dialogs;
        FrmImgNew empty;
        empty.pImagen = path;
        empty.show();
        EXPECT_TRUE(dialogs.asked().isEmpty());
        EXPECT_TRUE(drawn(empty.Picture1).isEmpty());
    }
}
