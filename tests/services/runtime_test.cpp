#include "services/runtime.h"
#include "tests/support/openrecorder.h"
#include "tests/support/printers.h"
#include "tests/support/scripteddialogs.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(SeparadorDecimal, IsTheRegionalComma)
{
    EXPECT_EQ(SeparadorDecimal(), QStringLiteral(","));
}

TEST(Pausa, WaitsTheWholeTimeAndLetsEventsRun)
{
    bool ran = false;
    QTimer::singleShot(10, [&] { ran = true; });
    QElapsedTimer clock;
    clock.start();
    Pausa(100);
    EXPECT_GE(clock.elapsed(), 100);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(ran);
}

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

TEST(AbreURL, TellsTheUserWhatCouldNotBeOpened)
{
    OpenRecorder recorder;
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk).answer(ui::AnswerOk);

    AbreURL(QStringLiteral("   "));
    AbreURL(QStringLiteral(" https://example.com/a?b=1 "));
    AbreURL(QStringLiteral("/no/existe/pagina.html"));
    recorder.setResult(false);
    AbreURL(QStringLiteral("https://example.com/"));

    EXPECT_EQ(recorder.targets(), QStringList({QStringLiteral("https://example.com/a?b=1"),
                                               QStringLiteral("https://example.com/")}));
    ASSERT_EQ(dialogs.asked().size(), 3);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("URL vacía"));
    EXPECT_EQ(dialogs.asked()[0].icon(), int(ui::Exclamation));
    EXPECT_EQ(dialogs.asked()[1].text,
              QStringLiteral("No se pudo abrir la URL: /no/existe/pagina.html\r\nCódigo: 2"));
    EXPECT_EQ(dialogs.asked()[1].icon(), int(ui::Critical));
    EXPECT_TRUE(dialogs.asked()[2].text.endsWith(QStringLiteral("Código: 31")))
        << qPrintable(dialogs.asked()[2].text);
}

TEST(EjecutaPrograma, OpensTheTargetWithItsHandlerAlsoWhenItHoldsBlanks)
{
    OpenRecorder recorder;
    QTemporaryDir dir;
    const QString document = dir.filePath(QStringLiteral("Mi informe.html"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EjecutaPrograma(document, true);
    EjecutaPrograma(u'"' + document + u'"');
    EjecutaPrograma(QStringLiteral("https://example.com/mapa"));
    EXPECT_EQ(recorder.targets(),
              QStringList({document, document, QStringLiteral("https://example.com/mapa")}));
}

} // namespace
