// Mail documents: temporary paths, report exports, the style sheet and the prepared send of a
// page to an account.
#include "tests/mail/mailtest.h"

#include "database/session.h"
#include "mail/estiloscss.h"
#include "mail/exportareporte.h"
#include "platform/text/textfile.h"
#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "tests/support/pdftext.h"

#include <QTime>

namespace {

class Documentos : public MailTest
{
protected:
    Documentos()
        : temp("TEMP", tmp.path().toUtf8())
        , tmpVar("TMP", tmp.path().toUtf8())
    {
    }
    QTemporaryDir tmp;
    ScopedEnv temp;
    ScopedEnv tmpVar;
};

} // namespace

TEST_F(Documentos, TemporaryPathReplacesAnOlderFile)
{
    const QString viejo = tmp.filePath(QStringLiteral("carta.txt"));
    text::writeText(viejo, QStringLiteral("viejo"));
    QString extension = QStringLiteral(".txt");
    EXPECT_EQ(ArchivoTemporal(QStringLiteral("carta"), extension), viejo);
    EXPECT_FALSE(QFile::exists(viejo));

    extension = QStringLiteral("pdf");
    const QString antes = QTime::currentTime().toString(QStringLiteral("HHmmss"));
    const QString ruta = ArchivoTemporal(QString(), extension);
    const QString despues = QTime::currentTime().toString(QStringLiteral("HHmmss"));
    EXPECT_EQ(extension, QStringLiteral(".pdf"));
    EXPECT_TRUE(ruta == tmp.filePath(antes + extension) || ruta == tmp.filePath(despues + extension))
        << ruta.toStdString();
}

TEST(ColorAHtml, StoredOrderToHtml)
{
    const QList<QPair<const char *, const char *>> casos = {
        {"255", "#FF0000"},      {"65280", "#00FF00"},  {"16711680", "#0000FF"},
        {"0", "#000000"},        {"16777215", "#FFFFFF"}, {"254,5", "#FE0000"},
        {"255,5", "#000100"},    {" 4227327 ", "#FF8040"},
    };
    for (const auto &[valor, html] : casos)
        EXPECT_EQ(ColorAHtml(QString::fromLatin1(valor)), QString::fromLatin1(html)) << valor;
    EXPECT_THROW(ColorAHtml(QStringLiteral(" ")), std::exception);
    EXPECT_THROW(ColorAHtml(QStringLiteral("rojo")), std::exception);
}

TEST(TextoAHtml, OnlyCarriageReturnsBecomeBreaks)
{
    QString texto = QStringLiteral("a\r\n<b>&");
    EXPECT_EQ(TextoAHtml(texto), QStringLiteral("<HTML><BODY>a<BR>\n<b>&</BODY></HTML>"));
    EXPECT_EQ(texto, QStringLiteral("a<BR>\n<b>&"));
    EXPECT_EQ(TextoAHtml(QString()), QStringLiteral("<HTML><BODY></BODY></HTML>"));
}

TEST_F(Documentos, StyleSheetHasALinePerColouredClassification)
{
    GeneraEstilosCss(tmp.path());
    bool ok = false;
    QStringList hoja = text::readLines(tmp.filePath(QStringLiteral("Style_CtrlVarq.css")), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(gRutaEstilosCss, tmp.filePath(QStringLiteral("Style_CtrlVarq.css")));
    ASSERT_EQ(hoja.size(), 32);
    EXPECT_EQ(hoja[1], QStringLiteral("/* Background de página */"));
    EXPECT_EQ(hoja[21], QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; "
                                       "font-color: black;}"));
    EXPECT_EQ(hoja[31], QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}"));
    QFile crudo(tmp.filePath(QStringLiteral("Style_CtrlVarq.css")));
    crudo.open(QIODevice::ReadOnly);
    EXPECT_TRUE(crudo.readAll().contains("de p\xe1gina */\r\n"));

    tdb.exec(QStringLiteral("INSERT INTO TA_CLASIFICACIONES (Codigo, Color) VALUES "
                            "('A1', '255'), ('B2', NULL), ('C3', ''), ('D4', '65280')"));
    GeneraEstilosCss(tmp.path());
    hoja = text::readLines(tmp.filePath(QStringLiteral("Style_CtrlVarq.css")));
    ASSERT_EQ(hoja.size(), 34);
    EXPECT_EQ(hoja[21], QStringLiteral(".TableRowClasificacionA1{ background: #FF0000; font-size: "
                                       "10; FONT-FAMILY: Verdana; font-color: black;}"));
    EXPECT_TRUE(hoja[22].startsWith(QStringLiteral(".TableRowClasificacionD4{ background: #00FF00;")));

    // A colour that is no number ends the sheet before its line.
    tdb.exec(QStringLiteral("UPDATE TA_CLASIFICACIONES SET Color = 'azul' WHERE Codigo = 'D4'"));
    GeneraEstilosCss(tmp.path());
    hoja = text::readLines(tmp.filePath(QStringLiteral("Style_CtrlVarq.css")));
    EXPECT_EQ(hoja.size(), 22);
}

TEST_F(Documentos, ExportOfAMissingReportWritesNothing)
{
    dialogs.answer(1);
    const QString salida = tmp.filePath(QStringLiteral("x.pdf"));
    ExportarArchivo(tmp.filePath(QStringLiteral("no.rpt")), salida, 31);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Aviso al Operador!!!"));
    EXPECT_EQ(dialogs.asked()[0].text,
              QStringLiteral("No se encontró el Reporte: \r\n") + tmp.filePath(QStringLiteral("no.rpt")));
    EXPECT_FALSE(QFile::exists(salida));
}

// A saved report document becomes a PDF; the run's print class keeps its settings.
TEST_F(Documentos, SavedDocumentExportsToPdf)
{
    gImpresion() = VornImpresion();
    gImpresion().setCarpetaReportes(QStringLiteral(KQ_DEFAULT_REPORTS_DIR "/"));
    GrabaDfg(QStringLiteral("NOMBRE"), QStringLiteral("Ferretería Sur"));
    tdb.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, "
                            "Detalle, Debe) VALUES ('AS', '0001', '00000001', 'A', '1.1.01', "
                            "'Apertura', 10)"));
    VornImpresion &i = gImpresion();
    i.setTipoDestino(i.DestinoArchivo());
    const QString rpt = tmp.filePath(QStringLiteral("asiento.RPT"));
    i.Opcion(QStringLiteral("PrintFileName"), rpt);
    i.Opcion(QStringLiteral("PrintFileType"), 7);
    i.ImprimirReporte(QStringLiteral("Asientos"), {QString()}, QString(), QString());
    ASSERT_TRUE(QFile::exists(rpt));

    const QString pdf = tmp.filePath(QStringLiteral("asiento.PDF"));
    ExportaReporte(rpt, pdf, 31);
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Apertura")));
    EXPECT_EQ(i.Opcion(QStringLiteral("PrintFileName")).toString(), rpt);

    // A report document handed to the send form is attached as a PDF.
    FrmEnviar &f = form();
    f.archAdjunto = rpt;
    f.carga();
    EXPECT_TRUE(f.archAdjunto.endsWith(QStringLiteral(".PDF")));
    EXPECT_EQ(f.txtAttach->text(), f.archAdjunto);
    EXPECT_TRUE(pdfText(f.archAdjunto).contains(QStringLiteral("Apertura")));
    gImpresion() = VornImpresion();
}

TEST_F(Documentos, PreparedSendOfAPageToAnAccount)
{
    tdb.exec(QStringLiteral("INSERT INTO MA_CUENTASADIC (Codigo, mail) VALUES "
                            "('CL001', 'a@cliente.com;b@cliente.com');"
                            "INSERT INTO TA_USUARIOS (Nombre, Sistema, email_usuario) "
                            "VALUES ('ANA', 'VORN', 'ana@empresa.com')"));
    sesion().correo = leeCorreoUsuario(gDB_Dll(), sesion().usuario);
    const QString pagina = archivo(QStringLiteral("saldo.htm"),
                                   "<html>\r\n<body>Saldo</body>\r\n</html>\r\n");
    FrmEnviar &f = form();
    f.EnviarMail_Especial(QStringLiteral("CL001"), pagina);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    EXPECT_EQ(f.texto(0), QStringLiteral("ana@empresa.com"));
    EXPECT_EQ(f.texto(1), QStringLiteral("a@cliente.com;b@cliente.com"));
    EXPECT_EQ(f.texto(3), QStringLiteral("<html><body>Saldo</body></html>"));
    EXPECT_EQ(f.txtAttach->text(), pagina + u';');
    EXPECT_TRUE(f.MostrarAntes);
    EXPECT_EQ(f.ArchivoWeb, pagina);
    EXPECT_TRUE(QFile::exists(gRutaEstilosCss));
    EXPECT_TRUE(gRutaEstilosCss.endsWith(QStringLiteral("/Style_CtrlVarq.css")));
}

TEST_F(Documentos, PreparedSendWithoutAPageOnlySetsTheSender)
{
    FrmEnviar &f = form();
    f.setTexto(0, QStringLiteral("antes@empresa.com"));
    f.EnviarMail_Especial(QStringLiteral("NADIE"), QString());
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.texto(0), QStringLiteral("antes@empresa.com"));
    EXPECT_EQ(f.texto(1), QString());
    EXPECT_TRUE(f.MostrarAntes);
}
