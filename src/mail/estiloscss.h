#pragma once

#include <QString>

// The style sheet "Style_CtrlVarq.css" that the program's generated HTML pages link.

// Full path of the style sheet last written by GeneraEstilosCss.
extern QString gRutaEstilosCss;

// Writes the style sheet into `Carpeta`, with one row style per coloured classification of
// ta_clasificaciones. When the usual name cannot be written, a time-stamped name in the same
// folder is used (a failure there is raised); any other failure ends the sheet where it came.
void GeneraEstilosCss(const QString &Carpeta);

// A stored colour number (red + 256 × green + 65536 × blue) as "#RRGGBB". A text that is no
// number raises run-time error 13.
QString ColorAHtml(const QString &Valor);
