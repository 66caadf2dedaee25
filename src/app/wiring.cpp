#include "app/wiring.h"

#include "app/codesearchadapter.h"
#include "contacts/neighbours.h"
#include "controls/grid/vornplanilla.h"
#include "database/databaseui.h"
#include "forms/programstyle.h"
#include "lookup/lanzador.h"
#include "mail/envioreporte.h"
#include "mail/frmenviar.h"
#include "maps/frmmapa.h"
#include "printing/reports/vornimpresion.h"
#include "signon/accessdialog.h"
#include "signon/menuexes.h"

#include <QApplication>
#include <QTextBrowser>

void conectaPrograma()
{
    // The program's look, before any window is made, over the style Qt chose (a -style option
    // or QT_STYLE_OVERRIDE included).
    QApplication::setStyle(new ProgramStyle(QApplication::style()->name()));
    // The database object's windows: connection dialog, reconnection window, login password.
    databaseUi() = signOnWindows();
    // Programs a lookup window starts.
    lookup::setLanzador(&MenuExes);
    // The print class's "send by mail".
    VornImpresion::setEnvioCorreo(EnviaReportePorCorreo);
    // The contact windows' send form, code-search box, map window and spreadsheet export.
    contactos::setAbrirEnvio([](const QString &remitente, const QString &destinatarios) {
        FrmEnviar &f = FrmEnviar::instancia();
        // A send under way keeps its boxes.
        if (f.enviando()) {
            f.muestra();
            return;
        }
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
