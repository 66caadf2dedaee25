#include "app/codesearchadapter.h"
#include "contacts/mainvinculari.h"
#include "contacts/neighbours.h"
#include "controls/grid/vornplanilla.h"
#include "mail/envioreporte.h"
#include "mail/frmenviar.h"
#include "maps/frmmapa.h"
#include "platform/text/localzone.h"
#include "printing/reports/vornimpresion.h"

#include <QApplication>
#include <QTextBrowser>

namespace {

// The contact windows and the print class reach the send form, the code-search box and the
// spreadsheet export through hooks, so that their libraries need not link these.
void conectaVentanas()
{
    VornImpresion::setEnvioCorreo(EnviaReportePorCorreo);
    contactos::setAbrirEnvio([](const QString &remitente, const QString &destinatarios) {
        FrmEnviar &f = FrmEnviar::instancia();
        f.EnvioManual = true;
        f.setTexto(0, remitente);
        f.setTexto(1, destinatarios);
        f.ArchivoWeb.clear();
        if (f.WebBrowser1)
            f.WebBrowser1->setVisible(true);
        f.muestra();
    });
    setCodeSearchFactory([](QWidget *form) -> std::unique_ptr<CodeSearchPort> {
        return std::make_unique<CodeSearchAdapter>(form);
    });
    contactos::setMostrarMapa(FrmMapa::mapaDeCuentas);
    contactos::setExportaPlanilla(
        [](const QString &sentencia, const QString &conexion, const QString &titulo) {
            gPlanilla().ExportaPlanilla(sentencia, conexion, titulo);
        });
}

} // namespace

int main(int argc, char *argv[])
{
    text::fijaZonaHorariaLocal();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Contactos"));
    conectaVentanas();
    Main();
    return app.exec();
}
