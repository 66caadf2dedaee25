#pragma once

#include <QString>
#include <QStringList>

namespace lookup {

// The columns of a table or view, found by reading one row of `fuente` (a table name, or a
// whole statement): ID, FECHAHORA_MODIFICACION and FECHAHORA_GRABACION are left out except for
// the views in `conId`; the list comes in the reverse of the view's field order. `busqueda`
// becomes the first column taken, or the last DESCRIPCION, NOMBRE or DETALLE. The columns
// joined by commas; " * " when none could be read.
QString sondeaColumnas(const QString &fuente, const QStringList &conId, QString &busqueda);

} // namespace lookup
