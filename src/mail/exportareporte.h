#pragma once

#include <QString>

// A report file (or a saved report document) written to `Salida` in the print class's file
// format `Formato` (31 PDF, 22 HTML, 15 RTF, 25 spreadsheet, 7 saved document). A missing
// report shows "No se encontró el Reporte: " and writes nothing.

// A failing step is passed over without a message.
void ExportaReporte(const QString &Reporte, const QString &Salida, int Formato);
// A failing step asks Abort, Retry or Ignore ("ExportarArchivo").
void ExportarArchivo(const QString &Reporte, const QString &Salida, int Formato);
