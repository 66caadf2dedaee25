#pragma once

#include <QString>

class QLabel;

// Runs `ConsultaSQL` on the main connection and writes every row into a new workbook: the
// header block with the field names (a field named "ID" is left out), one sheet row per record
// with number formats chosen by field type and value, odd rows shaded, and a bold =SUM(...)
// under each column named in `CamposTotales` (names separated by ","). At the end the
// workbook is shown with its print preview (`VistaPrevia`), saved to `ArchivoDestino`, or
// shown as it is. Progress goes to `CuadroProgreso`, or to the banner (which can cancel) when
// there is none. An empty result creates nothing.
void ExportarExcelPorRS(const QString &ConsultaSQL, bool VistaPrevia, const QString &TituloHoja,
                        const QString &SubtituloHoja, const QString &ArchivoDestino,
                        QLabel *CuadroProgreso, bool Reservado, const QString &CamposTotales);
