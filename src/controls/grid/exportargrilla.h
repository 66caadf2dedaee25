#pragma once

#include <QString>

class QTableView;

// Copies what the grid shows (a view over the grid's GridModel) into a new workbook: every
// column wider than 50 twips (or of default width), row 0 as the column titles, then every row
// the grid holds. ColFecha1..3 are
// sheet columns (1 = "A") formatted as dates first; a negative one means none.
void ExportaExcelHFlexGrid(QTableView &Grilla, bool VistaPrevia, const QString &TituloHoja,
                           const QString &SubtituloHoja, int ColFecha1, int ColFecha2,
                           int ColFecha3);
