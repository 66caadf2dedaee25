#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"

#include "platform/report/condition.h"
#include "platform/report/datatable.h"
#include "platform/report/previewwindow.h"
#include "platform/report/reportfile.h"
#include "tests/support/dbdll/dbtest.h"
#include "tests/support/pdftext.h"
#include "tests/support/printers.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>

namespace {

const QString Defaults = QStringLiteral(KQ_DEFAULT_REPORTS_DIR);

QString squeezedPdfText(const QString &pdf)
{
    return pdfText(pdf).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

} // namespace

// Every report the voucher, receipt, journal and order prints name has a default file, and
// each default takes the selection its callers build.
TEST(DefaultReports, EveryPrintedNameHasAFileThatTakesItsSelection)
{
    const QString voucher = QStringLiteral(
        " {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000001A' AND "
        "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = 'PC|juan'");
    const QString receipt = QStringLiteral(
        "{AUX_MV_CPTE.TC} = 'PG  ' AND {AUX_MV_CPTE.USUARIO} = 'PC|JUAN' AND  "
        "{AUX_MV_CPTE.IDCOMPROBANTE} = '000100000001X' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0");
    const QString header =
        QStringLiteral("{V_MV_CPTE.TC} = 'OPG ' AND  {V_MV_CPTE.IDCOMPROBANTE} = '1'");
    const QString stock = QStringLiteral(" {V_MV_STOCK.TC} = 'IR' AND {V_MV_STOCK.IDCOMPROBANTE} = '1' ");
    const QString comanda = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '1' AND {V_MV_CPTE.TC} = 'PE'");
    const QString purchase = QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '1' AND {C_MV_CPTE.TC} = 'FCC'");
    const QString journal = QStringLiteral(
        "{MV_ASIENTOS.PERIODO} = '2024' AND {MV_ASIENTOS.TC} = 'FC' AND {MV_ASIENTOS.SUCURSAL} = "
        "'0001' AND {MV_ASIENTOS.NUMERO} = '00000001' AND {MV_ASIENTOS.LETRA} = 'A' AND "
        "{MV_ASIENTOS.MES_OPERATIVO} = 3 AND {MV_ASIENTOS.NUMERO ASIENTO} = 7");
    const std::pair<QStringList, QString> uses[] = {
        {{"FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "REC", "OT", "OT2",
          "PR", "RM", "RM-R", "AutOT"},
         voucher},
        {{"CB", "CBCT", "CBFP", "PG", "PGFP", "LiqOPG", "OPG"}, receipt},
        {{"OPG", "RETIGAN", "RETIBR", "RETIVA", "RETSUSS", "OPGSR", "RP_Liq_Com", "OP"}, header},
        {{"RP_MV_3ros"},
         QStringLiteral("({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '1' )")},
        {{"STK5", "STK7", "STK5CLIENTE", "IR-OC"}, stock},
        {{"COMANDA", "COMANDA_COCINA", "COMANDA_BAR", "COMANDA_BAR2", "ParteConsumoPE", "OP"},
         comanda},
        {{"opSub"}, QString()},
        {{"CpteCompras", "RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO",
          "RP_CPTESER", "RP_CpteObs"},
         purchase},
        {{"Asientos", "Asientos_80mm", "AsientoCCosto", "AsientoSueldosCC"}, journal},
    };
    QSet<QString> named;
    for (const auto &[names, selection] : uses) {
        const auto condition = report::Condition::parse(selection); // null when empty
        for (const QString &name : names) {
            SCOPED_TRACE(name.toStdString());
            named.insert(name.toUpper());
            const report::Definition d = report::readReportFile(
                report::findReportFile(Defaults, name + QStringLiteral(".rpt")));
            report::QueryPlan plan;
            plan.fields = d.fields();
            plan.selection = condition.get();
            EXPECT_NO_THROW(report::buildQuery(d, plan));
        }
    }
    // Every shipped file is one of those names.
    for (const QString &file : QDir(Defaults).entryList({QStringLiteral("*.kqr")}))
        EXPECT_TRUE(named.contains(QFileInfo(file).completeBaseName().toUpper()))
            << file.toStdString();
    // The voucher order-note prints per printer add an article condition.
    const report::Definition np = report::readReportFile(report::findReportFile(Defaults, "NP"));
    const auto partial = report::Condition::parse(
        voucher + QStringLiteral(" and ( {AUX_MV_CPTE.IDARTICULO}='A1'  or  {AUX_MV_CPTE.IDARTICULO}='B' )"));
    report::QueryPlan plan;
    plan.selection = partial.get();
    EXPECT_NO_THROW(report::buildQuery(np, plan));
}

class DefaultVoucherTest : public DbTest
{
protected:
    DefaultVoucherTest()
    {
        gImpresion() = VornImpresion();
        gImpresion().setCarpetaReportes(Defaults + u'/');
    }
    ~DefaultVoucherTest() override { gImpresion() = VornImpresion(); }
    QTemporaryDir outDir;
};

// An invoice prepared in the work tables prints with the shipped form: company formulas, the
// header text, section and item lines, the copy label, totals, and the images.
TEST_F(DefaultVoucherTest, InvoicePrintsFromTheWorkTables)
{
    tdb.exec(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, fecha, Importe, Cuenta, "
        "RazonSocial, DocumentoTipo, DOCUMENTONUMERO, CondicionIva, UNegocio) VALUES ('FC', "
        "'000100000042A', 0, '2024-05-06 00:00:00', 1452, 'CL0001', 'Bruno D''Angelo', 'CUIT', "
        "'20-12345678-3', '5', '');"
        "INSERT INTO TA_CONDIVA VALUES ('5', 'Consumidor Final');"
        "INSERT INTO MA_CUENTASADIC (Codigo, Calle, Numero, CodPostal, Localidad) VALUES "
        "('CL0001', 'Av. Siempreviva', '742', '1900', 'La Plata');"));
    QString rows = QStringLiteral(
        "INSERT INTO Aux_MV_Cpte (Usuario, TC, IdComprobante, IdComplemento, Tipo, Encabezado, "
        "Seccion, Columna1, Columna2, Columna3, Columna4, Columna5, Columna6, IMPORTEENLETRAS, "
        "FormaDePago, PieDePagina) VALUES ");
    const QString key = QStringLiteral("'PC1|juan', 'FC', '000100000042A', 0, ");
    // The customer comes from the voucher, not from its header note: this one has none.
    const QString common = QStringLiteral("'.', ");
    rows += u'(' + key + QStringLiteral("'', ") + common
        + QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, ' mil', 'Contado', NULL),");
    rows += u'(' + key + QStringLiteral("'M', ") + common
        + QStringLiteral("'ARTÍCULOS', NULL, NULL, NULL, NULL, NULL, NULL, ' mil', 'Contado', NULL),");
    rows += u'(' + key + QStringLiteral("'IN', ") + common
        + QStringLiteral("NULL, 'A-100', 'Tornillo 6 mm', 'UN', '12', '100,00', '1.200,00', ' mil', "
                         "'Contado', NULL),");
    rows += u'(' + key + QStringLiteral("'', ") + common
        + QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, ' mil', 'Contado', "
                         "'Gracias por su compra');");
    tdb.exec(rows);
    QImage qr(21, 21, QImage::Format_RGB32);
    qr.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    qr.save(&buffer, "PNG");
    tdb.exec(QStringLiteral("INSERT INTO Aux_MV_CpteQR VALUES ('PC1|JUAN', 'FC', '000100000042A', "
                            "'NO', X'%1', NULL, NULL);")
                 .arg(QString::fromLatin1(png.toHex())));

    VornImpresion &p = gImpresion();
    p.Formulas({QStringLiteral("NombreEmpresa = 'D'Angelo Hnos. S.A.'"),
                QStringLiteral("Direccion = 'Calle 1 1234 (1900) La Plata - Buenos Aires Tel:4'"),
                QStringLiteral("Condicion IVA= 'IVA:Responsable Inscripto'"),
                QStringLiteral("CUIT= 'CUIT:30-71234567-8'"),
                QStringLiteral("PieDePagina = 'Su pago: Efectivo 1452'"), QString()},
               0);
    p.setTipoDestino(p.DestinoArchivo());
    p.Opcion(QStringLiteral("PrintFileName"), outDir.filePath(QStringLiteral("fc.pdf")));
    p.Opcion(QStringLiteral("PrintFileType"), QStringLiteral("31"));
    p.ImprimirReporte(Defaults + QStringLiteral("\\FC.RPT"), {QStringLiteral("+{Aux_Mv_Cpte.ID}")},
                      QStringLiteral(" {V_MV_CPTE.TC} = 'FC  ' AND {V_MV_CPTE.IDCOMPROBANTE} = "
                                     "'000100000042A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND "
                                     "{Aux_MV_CPte.USUARIO} = 'PC1|juan'"),
                      QStringLiteral("DSN=EMPRESA; UID=sa; PWD=x"),
                      {QStringLiteral("Encabezado = 'ORIGINAL'")});
    const QString text = squeezedPdfText(outDir.filePath(QStringLiteral("fc.pdf")));
    for (const char *expected :
         {"D'Angelo Hnos. S.A.", "IVA:Responsable Inscripto", "CUIT:30-71234567-8", "Factura",
          "Punto de venta: 0001 Comp. N°: 00000042", "Fecha de emisión: 06/05/2024", "ORIGINAL",
          "Cliente: CL0001 - Bruno D'Angelo", "CUIT: 20-12345678-3",
          "Condición frente al IVA: Consumidor Final", "Domicilio: Av. Siempreviva 742 - La Plata",
          "ARTÍCULOS", "A-100 Tornillo 6 mm UN 12 100,00 1.200,00", "Gracias por su compra",
          "Son: mil", "Condición de venta: Contado", "Total 1.452,00", "Su pago: Efectivo 1452",
          "Página 1 de 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                 << text.toStdString();
    // For a look at the form and at its preview: the PDF and a picture of the window.
    if (const QByteArray shots = qgetenv("KQ_SCREENSHOT_DIR"); !shots.isEmpty()) {
        const QString folder = QString::fromLocal8Bit(shots);
        QFile::remove(folder + QStringLiteral("/fc.pdf"));
        QFile::copy(outDir.filePath(QStringLiteral("fc.pdf")), folder + QStringLiteral("/fc.pdf"));
        p.setTipoDestino(p.DestinoPantalla());
        p.ImprimirReporte(QStringLiteral("FC"), {}, QStringLiteral("{V_MV_CPTE.TC} = 'FC'"),
                          QString(), {QStringLiteral("Encabezado = 'ORIGINAL'")});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *preview = qobject_cast<report::PreviewWindow *>(w)) {
                preview->resize(1000, 760);
                preview->setZoom(0);
                QApplication::processEvents();
                preview->grab().save(folder + QStringLiteral("/preview-fc.png"));
                delete preview;
            }
    }
}

// A journal entry with the cost-centre sub-report, as the journal print asks for it.
TEST_F(DefaultVoucherTest, JournalEntryWithCostCentres)
{
    tdb.exec(QStringLiteral(
        "INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('1.1', 'Caja'), ('4.1', 'Ventas');"
        "INSERT INTO AC_CUENTASDIARIO_CCOSTO (Cuenta, CCosto) VALUES ('4.1', 'ADM');"
        "INSERT INTO MV_ASIENTOS (Cuenta, Detalle, Debe, Haber, TC, SUCURSAL, NUMERO, LETRA, "
        "PERIODO, MES_OPERATIVO, [NUMERO ASIENTO]) VALUES "
        "('1.1', 'Cobro', 121, 0, 'FC', '0001', '00000001', 'A', '2024', 3, 7),"
        "('4.1', 'Venta', 0, 121, 'FC', '0001', '00000001', 'A', '2024', 3, 7);"));
    VornImpresion &p = gImpresion();
    p.setTipoDestino(p.DestinoArchivo());
    p.Opcion(QStringLiteral("PrintFileName"), outDir.filePath(QStringLiteral("as.pdf")));
    p.ImprimirReporte(QStringLiteral("AsientoCCosto"), {QString()},
                      QStringLiteral("{MV_ASIENTOS.TC} = 'FC' AND {MV_ASIENTOS.SUCURSAL} = '0001' "
                                     "AND {MV_ASIENTOS.NUMERO} = '00000001' AND "
                                     "{MV_ASIENTOS.LETRA} = 'A'"),
                      QStringLiteral("DSN=EMPRESA"),
                      {QStringLiteral("EMPRESA = 'D'Angelo'"), QStringLiteral("ENQUEMONEDA = '1'")},
                      {QStringLiteral("AsientoSueldosCC"), QString(), QString()});
    const QString text = squeezedPdfText(outDir.filePath(QStringLiteral("as.pdf")));
    for (const char *expected :
         {"D'Angelo", "Asiento N° 7 Mes 3 Período 2024", "1.1 Caja Cobro 121,00",
          "4.1 Ventas Venta 121,00", "Totales 121,00 121,00", "Centros de costo", "ADM 4.1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                 << text.toStdString();
}
