#include "controls/grid/exportarlista.h"

#include "controls/grid/exportarexcel.h"
#include "controls/grid/progresspacer.h"
#include "controls/grid/silentstep.h"
#include "controls/grid/valorcelda.h"
#include "platform/ui/twips.h"
#include "sharedwindows/gdisplay.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidget>

using namespace ModExportarExcel;

namespace {

struct Encabezado
{
    int ancho;      // twips
    int posicion;   // display position, 1 = leftmost
};

} // namespace

void ExportaExcelListView(QTreeWidget &Lista, bool VistaPrevia, bool SoloTildados,
                          int ColFecha1, int ColFecha2, int ColFecha3)
{
    const QString Titulo = QStringLiteral("Exportando a Excel");
    IniciaExportacion();
    TituloActual.clear();
    SubtituloActual.clear();

    QHeaderView *cabecera = Lista.header();
    const int cuenta = Lista.columnCount();
    QList<Encabezado> encabezados;
    int m = 0;
    for (int k = 0; k < cuenta; ++k) {
        const int ancho = cabecera->isSectionHidden(k)
            ? 0 : twips::fromPixels(cabecera->sectionSize(k));
        encabezados.append({ancho, cabecera->visualIndex(k) + 1});
        if (ancho > 50)
            ++m;
    }
    QStringList Encabezados(m + 2);
    QList<qint32> Anchos(m + 2, 0);
    for (int k = 0; k < cuenta; ++k) {
        const Encabezado &e = encabezados.at(k);
        // A position past m + 1 (hidden columns to its left) gets no title and no width.
        if (e.ancho > 50 && e.posicion <= m + 1) {
            Encabezados[e.posicion] = Lista.headerItem()->text(k);
            Anchos[e.posicion] = e.ancho;
        }
    }
    int hojas = 0;
    pasoExportacion([&] { CrearExcel(hojas); });
    int numColumnas = m + 2;
    pasoExportacion([&] { FormatoEncabezadoExcel(numColumnas, Encabezados, Anchos); });
    for (const int col : {ColFecha1, ColFecha2, ColFecha3}) {
        if (col >= 0) {
            pasoExportacion([&] {
                sheet::Worksheet &hoja = ExcelApp->activeSheet();
                hoja.setColumnFormat(col, QStringLiteral("dd/mm/yyyy"));
                hoja.autoFit();
            });
        }
    }
    pasoSilencioso([&] { gDisplay().CartelInicio(Titulo, false); });

    sheet::Worksheet *hoja = nullptr;
    pasoExportacion([&] { hoja = &ExcelApp->activeSheet(); });
    ProgressPacer ritmo;
    int fila = 1;
    for (int i = 0; i < Lista.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = Lista.topLevelItem(i);
        if (SoloTildados && item->checkState(0) != Qt::Checked)
            continue;
        ++fila;
        for (int k = 1; k <= cuenta; ++k) {
            if (k >= 2 && ritmo.toca()) {
                QCoreApplication::processEvents();
                bool cancelado = false;
                pasoSilencioso([&] {
                    gDisplay().CartelMostrar(cancelado, Titulo, QStringLiteral("Espere Por Favor"),
                                             item->text(k - 1).trimmed());
                });
            }
            const Encabezado &e = encabezados.at(k - 1);
            if (e.ancho <= 50 || !hoja)
                continue;
            pasoExportacion([&] {
                if (k == 1)
                    valorcelda::escribirTipeado(*hoja, fila + 1, e.posicion,
                                                item->text(0).trimmed());
                else
                    valorcelda::escribir(*hoja, fila + 1, e.posicion, item->text(k - 1),
                                         valorcelda::Origen::Lista);
            });
        }
    }
    pasoSilencioso([&] { gDisplay().CartelCerrar(); });
    if (ExcelApp) {
        ExcelApp->Visible = true;
        if (VistaPrevia) {
            pasoExportacion([&] {
                ExcelApp->activeSheet().setLandscape();
                ExcelApp->activeSheet().setPrintPreview();
            });
        }
    }
    LiberarExcel();
}
