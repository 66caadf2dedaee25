#include "tests/support/pdftext.h"
#include "tests/support/printers.h"
#include "tests/support/scripteddialogs.h"
#include "platform/ado/exception.h"
#include "sharedwindows/frmpreview.h"
#include "sharedwindows/impresora.h"
#include "sharedwindows/picturebox.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A printer that writes each document to a PDF file of its own: doc1.pdf, doc2.pdf…
class PdfPrinter : public Impresora
{
public:
    explicit PdfPrinter(int copies, int failure = 0)
        : m_copies(copies)
        , m_failure(failure)
    {}

    int Copies() const override { return m_copies; }
    QPagedPaintDevice *comienzaDocumento() override
    {
        if (m_failure)
            throw ado::Exception(m_failure, QStringLiteral("Sin papel"));
        documents << dir.filePath(QStringLiteral("doc%1.pdf").arg(documents.size() + 1));
        m_writer = std::make_unique<QPdfWriter>(documents.last());
        m_writer->setResolution(300);
        m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
        return m_writer.get();
    }
    void terminaDocumento() override { m_writer.reset(); }

    QTemporaryDir dir;
    QStringList documents;

private:
    int m_copies;
    int m_failure;
    std::unique_ptr<QPdfWriter> m_writer;
};

class Preview : public ::testing::Test
{
protected:
    Preview()
    {
        preview.setWindowState(Qt::WindowNoState);
        preview.resize(800, 600);
    }

    void pages(qint32 width, qint32 height, int count)
    {
        preview.SizePreview(width, height);
        for (qint16 page = 2; page <= count; ++page)
            preview.AddPage(page);
        const QColor colours[] = {Qt::red, Qt::blue, Qt::green};
        for (int i = 0; i < count; ++i) {
            preview.picPreview[i]->lienzo().fill(colours[i % 3]);
        }
    }

    frmPreview preview;
};

QColor centre(const QImage &image)
{
    return image.pixelColor(image.width() / 8, image.height() / 8);
}

// PDF renderers may shift a channel by a step or two.
bool near(const QColor &actual, const QColor &expected)
{
    return qAbs(actual.red() - expected.red()) < 8 && qAbs(actual.green() - expected.green()) < 8
        && qAbs(actual.blue() - expected.blue()) < 8;
}

} // namespace

TEST_F(Preview, PagesAreAddedInOrderWithTheirTabs)
{
    for (qint16 n : {qint16(1), qint16(0)})
        preview.AddPage(n);
    EXPECT_EQ(preview.picPreview.size(), 1);
    EXPECT_EQ(preview.tabPreview->count(), 1);
    qint16 two = 2;
    qint16 three = 3;
    qint16 five = 5;
    preview.AddPage(two);
    preview.AddPage(three);
    EXPECT_EQ(preview.picPreview.size(), 3);
    EXPECT_EQ(preview.tabPreview->tabText(2), "Pág 3");
    EXPECT_THROW(preview.AddPage(five), ado::Exception);
}

TEST_F(Preview, ZoomListStartsAt100AndTheButtonsStepThroughIt)
{
    pages(3000, 1500, 1);
    preview.show();
    ASSERT_EQ(preview.cboPercent->count(), 18);
    EXPECT_EQ(preview.cboPercent->itemText(0), "200%");
    EXPECT_EQ(preview.cboPercent->itemText(17), "30%");
    EXPECT_EQ(preview.cboPercent->currentText(), "100%");
    EXPECT_EQ(preview.ZoomPercent, 100);
    EXPECT_EQ(preview.picChild->size(), QSize(200, 100));

    preview.btnPreview[1]->click();
    EXPECT_EQ(preview.cboPercent->currentText(), "110%");
    EXPECT_EQ(preview.ZoomPercent, 110);
    EXPECT_EQ(preview.picChild->size(), QSize(220, 110));

    preview.cboPercent->setCurrentIndex(0);
    preview.btnPreview[1]->click();
    EXPECT_EQ(preview.ZoomPercent, 200);
    preview.cboPercent->setCurrentIndex(17);
    preview.btnPreview[2]->click();
    EXPECT_EQ(preview.ZoomPercent, 30);
    EXPECT_EQ(preview.picChild->size(), QSize(60, 30));
}

TEST_F(Preview, ScrollBarsShowOnlyForTheSidesThatDoNotFit)
{
    pages(3000, 22500, 2); // 200 x 1500 pixels: taller than the frame only
    preview.show();
    EXPECT_TRUE(preview.vscPreview->isVisible());
    EXPECT_FALSE(preview.hscPreview->isVisible());
    EXPECT_FALSE(preview.imgCorner->isVisible());
    const int inner = preview.picParent->contentsRect().height();
    EXPECT_EQ(preview.vscPreview->maximum(), 1500 - inner);
    preview.vscPreview->setValue(250);
    EXPECT_EQ(preview.picChild->y(), -250);

    preview.cboPercent->setCurrentText("30%"); // 60 x 450: fits
    EXPECT_FALSE(preview.vscPreview->isVisible());
    preview.cboPercent->setCurrentText("200%"); // 400 x 3000 in a 800 wide window
    EXPECT_FALSE(preview.hscPreview->isVisible());
    preview.resize(300, 600);
    EXPECT_TRUE(preview.hscPreview->isVisible());
    EXPECT_TRUE(preview.imgCorner->isVisible());
    preview.hscPreview->setValue(40);
    EXPECT_EQ(preview.picChild->x(), -40);
}

TEST_F(Preview, ATabShowsItsPageAndActivationShowsPageOneAgain)
{
    pages(1500, 1500, 2);
    preview.show();
    EXPECT_EQ(centre(preview.picChild->pixmap().toImage()), QColor(Qt::red));
    Q_EMIT preview.tabPreview->tabBarClicked(1);
    EXPECT_EQ(centre(preview.picChild->pixmap().toImage()), QColor(Qt::blue));
    preview.hide();
    preview.show();
    EXPECT_EQ(centre(preview.picChild->pixmap().toImage()), QColor(Qt::red));
}

TEST_F(Preview, TwoCopiesAreTwoDocumentsOfEveryPage)
{
    PdfPrinter printer(2);
    preview.setPrinter(&printer);
    pages(1440 * 3, 1440 * 2, 2); // 3 x 2 inches
    preview.show();
    preview.btnPreview[0]->click();
    EXPECT_FALSE(preview.isVisible());
    ASSERT_EQ(printer.documents.size(), 2);
    for (const QString &document : printer.documents) {
        EXPECT_EQ(pdfText(document).count(u'\f'), 2) << document.toStdString();
        const QImage first = pdfPage(document, 1, 72);
        EXPECT_TRUE(near(first.pixelColor(10, 10), Qt::red));
        // Drawn at its own size from the top left corner: 3 inches wide at 72 dpi.
        EXPECT_TRUE(near(first.pixelColor(3 * 72 - 5, 2 * 72 - 5), Qt::red));
        EXPECT_TRUE(near(first.pixelColor(3 * 72 + 5, 10), Qt::white));
        EXPECT_TRUE(near(first.pixelColor(10, 2 * 72 + 5), Qt::white));
        EXPECT_TRUE(near(pdfPage(document, 2, 72).pixelColor(10, 10), Qt::blue));
    }
}

TEST_F(Preview, PrinterFailuresAreReportedAndTheWindowCloses)
{
    {
        ScriptedDialogs dialogs;
        dialogs.answer(ui::AnswerOk);
        PdfPrinter printer(2, 482);
        preview.setPrinter(&printer);
        preview.show();
        preview.btnPreview[0]->click();
        ASSERT_EQ(dialogs.asked().size(), 1); // once: printing ends
        EXPECT_EQ(dialogs.asked()[0].title, "Printer Error");
        EXPECT_TRUE(dialogs.asked()[0].text.startsWith("Make sure that you have a printer "
                                                       "installed.  If a printer is installed"));
        EXPECT_EQ(dialogs.asked()[0].style, ui::OkOnly);
        EXPECT_FALSE(preview.isVisible());
    }
    {
        ScriptedDialogs dialogs;
        dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk);
        PdfPrinter printer(2, 57);
        preview.setPrinter(&printer);
        preview.show();
        preview.btnPreview[0]->click();
        ASSERT_EQ(dialogs.asked().size(), 2); // other failures go on with the next copy
        EXPECT_EQ(dialogs.asked()[0].text, "57 Sin papel");
        EXPECT_EQ(dialogs.asked()[0].title, "Preview - Printing");
    }
    {
        ScriptedDialogs dialogs; // a cancelled dialog ends quietly
        PdfPrinter printer(1, 32755);
        preview.setPrinter(&printer);
        preview.show();
        preview.btnPreview[0]->click();
        EXPECT_FALSE(preview.isVisible());
    }
}
