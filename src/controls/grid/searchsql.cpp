#include "controls/grid/searchsql.h"

#include "base/blanks.h"
#include "database/db_dll.h"
#include "platform/text/regional.h"

namespace searchsql {

bool esFecha(const QString &texto)
{
    return text::regional().parseDateTime(trimBlanks(texto)).isValid();
}

QString patron(const QString &expresion, const QString &texto)
{
    return QStringLiteral("CONVERT(NVARCHAR,") + expresion + QStringLiteral(") LIKE ")
        + DB_Dll::textLiteral(u'%' + texto + u'%');
}

QString igual(const QString &expresion, const QString &texto)
{
    return expresion + QStringLiteral(" = ") + DB_Dll::textLiteral(texto);
}

QString condicion(const Columna &columna, const QString &texto)
{
    return columna.fecha ? igual(columna.expresion, texto) : patron(columna.expresion, texto);
}

QList<Columna> participan(const QList<Columna> &columnas, const QString &texto)
{
    const bool fecha = esFecha(texto);
    QList<Columna> quedan;
    for (const Columna &columna : columnas) {
        if (!columna.fecha || fecha)
            quedan.append(columna);
    }
    return quedan;
}

QString grupo(const QList<Columna> &columnas, const QString &texto)
{
    QStringList partes;
    for (const Columna &columna : columnas)
        partes.append(condicion(columna, texto));
    if (partes.isEmpty())
        return QString();
    return u'(' + partes.join(QStringLiteral(" OR ")) + u')';
}

QString agregar(const QString &FiltroBusqueda, const QString &condicion)
{
    if (condicion.isEmpty())
        return FiltroBusqueda;
    if (trimBlanks(FiltroBusqueda).isEmpty())
        return condicion;
    return FiltroBusqueda + QStringLiteral(" and ") + condicion;
}

} // namespace searchsql
