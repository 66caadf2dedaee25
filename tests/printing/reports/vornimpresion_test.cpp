#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"

#include "platform/ado/exception.h"
#include "platform/report/previewwindow.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/datatable.h"
#include "tests/support/dbdll/dbtest.h"
#include "tests/support/pdftext.h"
#include "tests/support/printers.h"

#include <QApplication>
#include <QDirIterator>
#include <QToolButton>

namespace {

const QString Secreto = QStringLiteral("Clave-Secreta-99");

// A small report over the configuration table, which every database has.
const char *ConfigReport = R"({
  "title": "Configuración",
  "data": {"from": "TA_CONFIGURACION", "sort": ["+{TA_CONFIGURACION.CLAVE}"]},
  "formulas": {"Empresa": ""},
  "bands": [
    {"band": "pageHeader", "height": 8, "items": [{"text": "{@Empresa}", "at": [0, 0, 150, 6]}]},
    {"band": "details", "height": 6, "items": [
      {"text": "{TA_CONFIGURACION.CLAVE} = {TA_CONFIGURACION.VALOR}", "at": [0, 0, 150, 5]}]}]})";

class PrintClassTest : public DbTest
{
protected:
    PrintClassTest()
    {
        impresion = VornImpresion();
        impresion.setCarpetaReportes(folder.path() + u'\\');
        writeFile(QStringLiteral("Config.kqr"), ConfigReport);
        tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES "
                                "('NOMBRE', 'D''Angelo Hnos.', 'DATOS'), "
                                "('CUIT', '30-1', 'DATOS');"));
    }
    ~PrintClassTest() override
    {
        VornImpresion::setEnvioCorreo(nullptr);
        impresion = VornImpresion();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<report::PreviewWindow *>(w))
                delete w;
    }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString out(const QString &name) const { return outDir.filePath(name); }
    QString logon() const { return QStringLiteral("DSN=EMPRESA; UID=sa; PWD=") + Secreto; }

    void imprimir(const QString &reporte, const QString &seleccion = QString(),
                  const QStringList &formulas = {})
    {
        impresion.ImprimirReporte(reporte, {QString()}, seleccion, logon(), formulas,
                                  {QString(), QString(), QString()});
    }

    VornImpresion &impresion = gImpresion();
    QTemporaryDir outDir;
};

} // namespace

TEST_F(PrintClassTest, FileTypesFollowTheOptions)
{
    EXPECT_EQ(impresion.DestinoArchivo(), 2);
    EXPECT_TRUE(impresion.ExisteReporte(folder.path() + QStringLiteral("\\CONFIG.RPT")));
    EXPECT_TRUE(impresion.ExisteReporte(QStringLiteral("config")));
    EXPECT_FALSE(impresion.ExisteReporte(QStringLiteral("FC-A.rpt")));
    const std::pair<int, const char *> types[] = {
        {31, "c.pdf"}, {22, "c.htm"}, {25, "c.XLS"}, {15, "c.rtf"}, {7, "c1.RPT"}};
    impresion.Formulas({QStringLiteral("Empresa = 'Lista'"), QString()}, 0);
    impresion.setTipoDestino(impresion.DestinoArchivo());
    for (const auto &[type, name] : types) {
        SCOPED_TRACE(name);
        impresion.Opcion(QStringLiteral("PrintFileType"), QString::number(type));
        impresion.Opcion(QStringLiteral("PrintFileName"), out(QString::fromUtf8(name)));
        imprimir(QStringLiteral("CONFIG.RPT"), QStringLiteral("{TA_CONFIGURACION.CLAVE} = 'cuit'"));
        EXPECT_TRUE(QFile::exists(out(QString::fromUtf8(name))));
    }
    // The saved document prints later as a PDF; the call's formula wins over the list's.
    impresion.Opcion(QStringLiteral("PrintFileType"), 31);
    impresion.Opcion(QStringLiteral("PrintFileName"), out(QStringLiteral("c1.PDF")));
    imprimir(out(QStringLiteral("c1.RPT")));
    EXPECT_TRUE(pdfText(out(QStringLiteral("c1.PDF"))).contains(u"CUIT = 30-1"));
    impresion.Opcion(QStringLiteral("PrintFileName"), out(QStringLiteral("f.pdf")));
    imprimir(QStringLiteral("config"), {}, {QStringLiteral("Empresa = 'Llamada'")});
    const QString text = pdfText(out(QStringLiteral("f.pdf")));
    EXPECT_TRUE(text.contains(u"Llamada"));
    EXPECT_TRUE(text.contains(u"NOMBRE = D'Angelo Hnos."));
}

// Two copies on a printer whose port is a PDF file: the pages twice, in one file.
TEST_F(PrintClassTest, PrinterCopiesToAPdfPrinterFile)
{
    impresion.setTipoDestino(impresion.DestinoImpresora());
    impresion.setDispositivoImpresora(QStringLiteral("PDF"));
    impresion.setNombreImpresora(QStringLiteral("PDF"));
    impresion.setComplementoImpresora(QStringLiteral("FILE:") + out(QStringLiteral("imp.pdf")));
    impresion.Opcion(QStringLiteral("Copias"), 2);
    imprimir(QStringLiteral("Config"));
    const QString text = pdfText(out(QStringLiteral("imp.pdf")));
    EXPECT_EQ(text.count(u"NOMBRE = D'Angelo Hnos."), 2);
    EXPECT_EQ(text.count(u'\f'), 2);

    impresion.setComplementoImpresora(QStringLiteral("LPT1:"));
    impresion.setNombreImpresora(QStringLiteral("No Existe"));
    try {
        imprimir(QStringLiteral("Config"));
        ADD_FAILURE() << "printed";
    } catch (const ado::Exception &e) {
        EXPECT_EQ(e.number(), report::ErrOutput);
        EXPECT_TRUE(e.description().contains(u"No Existe"));
    }
}

TEST_F(PrintClassTest, ScreenShowsAPreviewWindow)
{
    QString rows;
    for (int i = 0; i < 120; ++i)
        rows += QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, GRUPO) VALUES "
                               "('K%1', 'valor %1', 'DATOS');").arg(i, 3, 10, QChar(u'0'));
    tdb.exec(rows);
    impresion.setTipoDestino(impresion.DestinoPantalla());
    imprimir(QStringLiteral("config"), {}, {QStringLiteral("Empresa = 'Vista previa'")});
    report::PreviewWindow *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<report::PreviewWindow *>(w))
            window = p;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), u"Configuración");
    EXPECT_EQ(window->pageCount(), 3);
    window->findChild<QToolButton *>(QStringLiteral("ultima"))->click();
    EXPECT_EQ(window->currentPage(), 2);
    EXPECT_FALSE(window->findChild<QToolButton *>(QStringLiteral("siguiente"))->isEnabled());
    window->findChild<QToolButton *>(QStringLiteral("anterior"))->click();
    EXPECT_EQ(window->currentPage(), 1);
    window->setZoom(1.5);
    EXPECT_EQ(window->zoom(), 1.5);
    window->exportTo(out(QStringLiteral("vista.pdf")));
    EXPECT_TRUE(pdfText(out(QStringLiteral("vista.pdf"))).contains(u"K119 = valor 119"));
    if (const QByteArray shots = qgetenv("KQ_SCREENSHOT_DIR"); !shots.isEmpty()) {
        window->resize(900, 700);
        window->setZoom(1.0);
        window->showPage(0);
        window->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/preview.png"));
    }
}

TEST_F(PrintClassTest, MailIsNotAvailableUntilItsSenderIsInstalled)
{
    impresion.setTipoDestino(impresion.DestinoCorreo());
    try {
        imprimir(QStringLiteral("config"));
        ADD_FAILURE() << "sent";
    } catch (const ado::Exception &e) {
        EXPECT_EQ(e.number(), report::ErrUnavailable);
        EXPECT_TRUE(e.description().contains(u"correo no está disponible"));
    }
    QString sent;
    VornImpresion::setEnvioCorreo([&](const QString &pdf, const QString &) { sent = pdf; });
    imprimir(QStringLiteral("config"));
    EXPECT_TRUE(pdfText(sent).contains(u"CUIT = 30-1"));
}

// The logon text (with its password) reaches no file, log or message, whatever happens.
TEST_F(PrintClassTest, LogonTextStaysInMemory)
{
    impresion.setTipoDestino(impresion.DestinoArchivo());
    for (int type : {31, 22, 25, 15, 7}) {
        impresion.Opcion(QStringLiteral("PrintFileType"), type);
        impresion.Opcion(QStringLiteral("PrintFileName"), out(QStringLiteral("s%1").arg(type)));
        imprimir(QStringLiteral("config"));
    }
    QStringList messages;
    const QString failing[] = {QStringLiteral("NoExiste"), QStringLiteral("config")};
    for (const QString &r : failing) {
        try {
            imprimir(r, QStringLiteral("{TA_CONFIGURACION.NOCOLUMNA} = 'x'"));
        } catch (const ado::Exception &e) {
            messages << e.description() << QString::fromUtf8(e.what());
        }
    }
    try {
        impresion.ImprimirReporte(QStringLiteral("config"), {}, {},
                                  QStringLiteral("DSN=OTRA; UID=sa; PWD=") + Secreto);
    } catch (const ado::Exception &e) {
        messages << e.description();
        EXPECT_EQ(e.number(), report::ErrUnavailable);
    }
    ASSERT_EQ(messages.size(), 5);
    for (const QString &m : messages)
        EXPECT_FALSE(m.contains(Secreto)) << m.toStdString();
    int files = 0;
    for (const QString &dir : {outDir.path(), folder.path(), tempDir.path()}) {
        QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_FALSE(bytes.contains(Secreto.toUtf8())) << f.fileName().toStdString();
            ++files;
        }
    }
    EXPECT_GE(files, 6);
    EXPECT_FALSE(log().contains(Secreto.toUtf8()));
    EXPECT_FALSE(errorLog().contains(Secreto.toUtf8()));
}

// A failing print writes nothing: no half file.
TEST_F(PrintClassTest, AFailedPrintLeavesNoFile)
{
    writeFile(QStringLiteral("Roto.kqr"),
              QByteArray(ConfigReport).replace("{TA_CONFIGURACION.VALOR}", "{TA_CONFIGURACION.NO}"));
    impresion.setTipoDestino(impresion.DestinoArchivo());
    impresion.Opcion(QStringLiteral("PrintFileName"), out(QStringLiteral("roto.pdf")));
    EXPECT_THROW(imprimir(QStringLiteral("roto")), ado::Exception);
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("roto.pdf"))));
}
