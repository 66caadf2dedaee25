#include "forms/dibujaprogreso.h"

#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

class DibujaProgresoTest : public ::testing::Test
{
protected:
    DibujaProgresoTest()
    {
        box.resize(200, 30);
        QPalette palette = box.palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        box.setPalette(palette);
    }

    QImage draw(const QVariant &percentage)
    {
        DibujaProgreso(box, percentage, 255, QStringLiteral("Exportando"));
        return box.pixmap().toImage();
    }

    static int count(const QImage &image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }

    QLabel box;
};

TEST_F(DibujaProgresoTest, TheBarCoversThePercentageAndInvertsTheTextUnderIt)
{
    const QImage none = draw(0);
    ASSERT_EQ(none.size(), QSize(200, 30));
    EXPECT_EQ(none.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(count(none, qRgb(0, 0, 0)), 0);   // the caption is there
    EXPECT_EQ(count(none, qRgb(255, 0, 0)), 0);

    const QImage half = draw(QStringLiteral("50"));
    EXPECT_EQ(half.pixel(0, 0) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(half.pixel(99, 29) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(half.pixel(100, 0) & 0xFFFFFF, 0xFFFFFFu);

    // Full: white turns red under the not-xor pen and black text turns cyan.
    const QImage full = draw(100.0);
    EXPECT_EQ(count(full, qRgb(255, 255, 255)), 0);
    EXPECT_GT(count(full, qRgb(0, 255, 255)), 0);
}

} // namespace
