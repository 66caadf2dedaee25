#pragma once

#include <QString>
#include <QStringList>

// The conditions an all-pages search adds to the grid's query. The search text always enters
// as a quoted SQL literal.
namespace searchsql {

bool esFecha(const QString &texto);
// "CONVERT(NVARCHAR,expr) LIKE '%text%'".
QString patron(const QString &expresion, const QString &texto);
// "expr = 'text'".
QString igual(const QString &expresion, const QString &texto);

struct Columna
{
    QString expresion;
    bool fecha = false;
};
// One column: equality for a date column (the caller has checked the date), else the pattern.
QString condicion(const Columna &columna, const QString &texto);
// The columns a search over every field looks in: date columns only when the text is a date.
QList<Columna> participan(const QList<Columna> &columnas, const QString &texto);
// The columns' conditions joined by OR in parentheses; empty for no column.
QString grupo(const QList<Columna> &columnas, const QString &texto);

// The search condition joined to the ones already there.
QString agregar(const QString &FiltroBusqueda, const QString &condicion);

} // namespace searchsql
