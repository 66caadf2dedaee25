#include "controls/grid/exportargrilla.h"

#include "controls/grid/exportarexcel.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/progresspacer.h"
#include "controls/grid/silentstep.h"
#include "controls/grid/valorcelda.h"
#include "platform/ui/twips.h"
#include "sharedwindows/gdisplay.h"

#include <QCoreApplication>
#include <QTableView>

using namespace ModExportarExcel;

void ExportaExcelHFlexGrid(QTableView &Grilla, bool VistaPrevia, const QString &TituloHoja,
                           const QString &SubtituloHoja, int ColFecha1, int ColFecha2,
                           int ColFecha3)
{
    const QString Titulo = QStringLiteral("Exportando a Excel");
    auto *modelo = qobject_cast<GridModel *>(Grilla.model());
    if (!modelo)
        return;
    const GridModel &g = *modelo;
    // Column widths in twips; a hidden column is 0 wide.
    const auto ColWidth = [&](int c) {
        return Grilla.isColumnHidden(c) ? 0 : twips::fromPixels(Grilla.columnWidth(c));
    };
    IniciaExportacion();
    TituloActual = TituloHoja;
    SubtituloActual = SubtituloHoja;
    FilaEncabezado = 1;

    QList<int> exportadas;   // grid column of each sheet column, from sheet column 1
    QStringList Encabezados{QString()};
    QList<qint32> Anchos{0};
    for (int c = 0; c < g.Cols(); ++c) {
        pasoExportacion([&] {
            const int ancho = ColWidth(c);
            if (ancho > 50 || ancho == -1) {
                exportadas.append(c);
                Encabezados.append(g.TextMatrix(0, c));
                Anchos.append(ancho);
            }
        });
    }
    int hojas = 0;
    pasoExportacion([&] { CrearExcel(hojas); });
    int numColumnas = int(exportadas.size()) + 1;
    pasoExportacion([&] { FormatoEncabezadoExcel(numColumnas, Encabezados, Anchos); });
    for (const int col : {ColFecha1, ColFecha2, ColFecha3}) {
        if (col >= 0) {
            pasoExportacion([&] {
                ExcelApp->activeSheet().setColumnFormat(col, QStringLiteral("d/m/yyyy;@"));
            });
        }
    }
    pasoSilencioso([&] { gDisplay().CartelInicio(Titulo, false); });

    sheet::Worksheet *hoja = nullptr;
    pasoExportacion([&] { hoja = &ExcelApp->activeSheet(); });
    ProgressPacer ritmo;
    const int filas = g.Rows();
    for (int r = 1; r < filas; ++r) {
        for (int j = 0; j < exportadas.size(); ++j) {
            if (ritmo.toca()) {
                QCoreApplication::processEvents();
                bool cancelado = false;
                pasoSilencioso([&] {
                    gDisplay().CartelMostrar(cancelado, Titulo, QStringLiteral("Espere Por Favor"),
                                             QString(QString::number(r) + QStringLiteral(" de ")
                                                     + QString::number(filas - 1)));
                });
            }
            if (hoja) {
                pasoExportacion([&] {
                    valorcelda::escribir(*hoja, int(FilaEncabezado) + r, j + 1,
                                         g.TextMatrix(r, exportadas.at(j)),
                                         valorcelda::Origen::Grilla);
                });
            }
        }
    }
    pasoSilencioso([&] { gDisplay().CartelCerrar(); });
    if (ExcelApp) {
        ExcelApp->Visible = true;
        if (VistaPrevia)
            pasoExportacion([&] { ExcelApp->activeSheet().setPrintPreview(); });
    }
    LiberarExcel();
}
