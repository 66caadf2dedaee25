#include "controls/grid/ordersql.h"

#include "base/blanks.h"
#include "controls/grid/gridtext.h"

QString ArmarOrderBy(const Ordenamiento &o, const QString &OrderBy)
{
    if (o.OrdenSent == 3)
        return OrderBy;
    // A column that is not found (no title: the ordinal column, or none current) orders as the
    // list itself does.
    QString nombre = o.campo;
    nombre.remove(u'[').remove(u']');
    if (o.OrdenSent == 0 || trimBlanks(nombre).isEmpty()) {
        if (!gridtext::contiene(o.sql, QStringLiteral("Order by")))
            return QString();
        // An order keyword without a blank before it cannot be cut out.
        const qsizetype at = gridtext::posicion(o.sql, QStringLiteral(" Order by"));
        return at < 0 ? OrderBy : o.sql.mid(at);
    }
    const QString &F = o.campo;
    const QString D = o.OrdenSent == 1 ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
    if (o.Order == 1 || gridtext::vacio(OrderBy))
        return QStringLiteral(" Order by ") + F + D;

    QString resto = OrderBy;
    for (const QString &sentido : {QStringLiteral("Asc"), QStringLiteral("Desc")}) {
        const QString quitar[] = {F + u' ' + sentido + QStringLiteral(" ,"),
                                  QStringLiteral(", ") + F + u' ' + sentido + u' ',
                                  QStringLiteral(", ") + F + u' ' + sentido,
                                  u' ' + F + u' ' + sentido + u' ',
                                  u' ' + F + u' ' + sentido};
        for (const QString &texto : quitar)
            resto = gridtext::quita(resto, texto);
    }
    const bool soloClave = trimBlanks(resto).compare(QLatin1String("Order by"),
                                                     Qt::CaseInsensitive) == 0;
    return resto + (soloClave ? QStringLiteral(" ") : QStringLiteral(", ")) + F + D;
}
