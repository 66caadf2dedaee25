#pragma once

#include <QList>
#include <QString>

// CONSULTASLEN.XQJ: remembered column widths of lookup lists, one quoted pair per CR LF line.

// Makes ("Tabla", "Anchos") the only line of lookup `Tabla`, keeping every other line in its
// place. The file is replaced whole or not at all.
void GrabaAnchosConsulta(const QString &Tabla, const QString &Anchos);

namespace lookup {

// Sets `anchos` (one width in twips per list column) from the width lines of list `tabla`; of
// several lines the last one read wins. Columns the file gives no width keep theirs.
void readWidths(const QString &tabla, QList<double> &anchos);

} // namespace lookup
