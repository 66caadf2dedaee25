// A real invoice from its voucher rows to a PDF with the shipped form, through the print data
// run, the driver and the report print class, with no window; and a partial print-data run.
#include "voucherfixture.h"

#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "printing/vouchers/preparacomprobante.h"
#include "tests/support/pdftext.h"
#include "printing/vouchers/printclass_seam.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

const QString Defaults = QStringLiteral(KQ_DEFAULT_REPORTS_DIR);

class PdfTest : public VoucherTest
{
protected:
    PdfTest()
    {
        setPrintClass(nullptr);
        gImpresion() = VornImpresion();
        gImpresion().setCarpetaReportes(Defaults + u'/');
        setting(QStringLiteral("NOMBRE"), QStringLiteral("D'Angelo Hnos. S.A."));
        setting(QStringLiteral("CUIT"), QStringLiteral("30-71234567-9"));
        setting(QStringLiteral("CALLE"), QStringLiteral("Calle 1"));
        tdb.exec(QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, CodCpteAfip, Moneda,"
            " Importe, DocumentoTipo, DocumentoNumero, UNegocio, CondicionIva) VALUES ('FC',"
            " '000100000123B', 0, '2024-12-05 00:00:00', '6', '1', 302.5, 'CUIT',"
            " '20-12345678-3', '', '5');"
            "INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IdComprobante, CAE, Fecha_CPTE) VALUES "
            "('FC', '000100000123B', '74123456789012', '2024-12-05 00:00:00');"
            "INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo,"
            " Descripcion, IdUnidad, Cantidad, Importe, Total, Importe_S_IVA, AlicIVA,"
            " CANTIDAD_ORIGEN) VALUES"
            " ('FC', '000100000123B', 0, 'A1', 'Tornillo 6 mm', 'UN', 2, 100, 200, 100, 21, 2),"
            " ('FC', '000100000123B', 0, 'A2', 'Caja', 'UN', 1, 50, 50, 50, 21, 1)"));
    }
    ~PdfTest() override { gImpresion() = VornImpresion(); }
};

QString decodeQr(const QImage &page, const QString &folder)
{
    const QString png = folder + QStringLiteral("/page.png");
    page.save(png);
    return qrText(png);
}

} // namespace

TEST_F(PdfTest, InvoiceToPdfWithTheShippedFormAndItsQr)
{
    const QString pdf = tempDir.filePath(QStringLiteral("fc.pdf"));
    ImprimeComprobanteEnArchivo(QStringLiteral("FC"), QStringLiteral("000100000123B"),
                                QString(), pdf, 31);
    EXPECT_TRUE(dialogs.asked().isEmpty());
    const QString text = pdfText(pdf).replace(QRegularExpression(QStringLiteral("\\s+")),
                                              QStringLiteral(" "));
    for (const char *expected : {"D'Angelo Hnos. S.A.", "Comp. N°: 00000123", "Tornillo 6 mm",
                                 "Caja", "Total 302,50", "Página 1 de 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    EXPECT_TRUE(decodeQr(pdfPage(pdf, 1, 200), tempDir.path())
                    .startsWith(QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=")));
    if (const QByteArray shots = qgetenv("KQ_SCREENSHOT_DIR"); !shots.isEmpty())
        pdfPage(pdf, 1, 100).save(QString::fromLocal8Bit(shots) + QStringLiteral("/voucher-fc.png"));
}

// A print-data run that passed over failures is told once and logged, and the voucher still
// prints with what was written.
TEST_F(PdfTest, PartialPrintDataWarnsOnceAndStillPrints)
{
    tdb.exec(QStringLiteral("CREATE TRIGGER rechaza BEFORE INSERT ON Aux_MV_Cpte"
                            " WHEN NEW.Columna1 = 'A2'"
                            " BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END"));
    dialogs.answer(1).answer(1);    // the run's own message, then the driver's
    const QString pdf = tempDir.filePath(QStringLiteral("fc.pdf"));
    ImprimeComprobanteEnArchivo(QStringLiteral("FC"), QStringLiteral("000100000123B"),
                                QString(), pdf, 31);
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked()[1].text,
              QStringLiteral("Los datos de impresión del comprobante FC 000100000123B quedaron "
                             "incompletos (1 pasos fallidos, ver KQERR.LOG); se imprime lo que se "
                             "pudo preparar."));
    EXPECT_EQ(errorLog().count("quedaron incompletos"), 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Tornillo")));
    EXPECT_FALSE(text.contains(QStringLiteral("Caja")));
}
