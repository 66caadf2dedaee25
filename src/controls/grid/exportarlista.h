#pragma once

class QTreeWidget;

// Copies a list in report view into a new workbook: the titles of the columns wider than 50
// twips in row 1, at their display positions, and from row 3 one row per item (only the
// ticked ones with `SoloTildados`). ColFecha1..3 are sheet columns formatted as dates first; a
// negative one means none. With `VistaPrevia` the page turns landscape and opens in preview.
void ExportaExcelListView(QTreeWidget &Lista, bool VistaPrevia, bool SoloTildados,
                          int ColFecha1, int ColFecha2, int ColFecha3);
