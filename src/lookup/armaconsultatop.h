#pragma once

#include <QString>

// The statement of the contact list's grid: the first n rows of `Tabla` with the columns of its
// query definition, ordered by `CampoOrden`. `Tabla` receives the definition's table name and
// `CampoOrden` may be replaced by the default builder.
QString ArmaConsultaTop(QString &Tabla, QString &CampoOrden);
