#include "controls/grid/pagingsql.h"

#include "controls/grid/gridtext.h"

#include <QRegularExpression>

using gridtext::contiene;
using gridtext::posicion;

namespace pagingsql {

bool sinPaginacion(const QString &sql)
{
    return contiene(sql, QStringLiteral(" join ")) || contiene(sql, QStringLiteral(" group by "));
}

bool consultaDirecta(const QString &sql)
{
    return contiene(sql, QStringLiteral("exec ")) || sinPaginacion(sql);
}

bool esOracle(const QString &proveedor)
{
    return contiene(proveedor, QStringLiteral("ORACLE"));
}

QString ArmarWhere(const QString &sql, const QString &FiltroBusqueda)
{
    const qsizetype where = posicion(sql, QStringLiteral("WHERE"));
    if (where < 0)
        return FiltroBusqueda.isEmpty() ? QString() : QStringLiteral(" where ") + FiltroBusqueda;
    const qsizetype orden = posicion(sql, QStringLiteral("order by"));
    QString condicion = orden < 0 ? sql.mid(where) : sql.mid(where, orden - where);
    if (!FiltroBusqueda.isEmpty())
        condicion += QStringLiteral(" AND ") + FiltroBusqueda;
    return condicion;
}

QString condicionBase(const QString &sql)
{
    const qsizetype where = posicion(sql, QStringLiteral("WHERE"));
    if (where < 0)
        return QString();
    const qsizetype desde = where + 5;
    const qsizetype orden = posicion(sql, QStringLiteral("order by"));
    QString condicion = orden < desde ? sql.mid(desde) : sql.mid(desde, orden - desde);
    if (condicion.startsWith(u' '))
        condicion.remove(0, 1);
    return condicion;
}

QString ArmarPaginacion(const Paginacion &p)
{
    if (sinPaginacion(p.sql))
        return QString();
    const QString T = gridtext::palabraTras(p.sql, QStringLiteral("FROM "));
    const QString K = p.PrimaryKey.isEmpty() ? QStringLiteral("ID") : p.PrimaryKey;
    const QString n = QString::number(p.PageSize);
    const QString s = QString::number(p.PageSize * p.pagina - p.PageSize);
    const bool oracle = p.oracle;
    const QString CondicionWhere = ArmarWhere(p.sql, p.FiltroBusqueda);

    QString r;
    if (!oracle) {
        r = QStringLiteral(" FROM (SELECT TOP ") + n + QStringLiteral(" *  FROM ") + T
            + QStringLiteral(" WHERE ") + K + QStringLiteral(" NOT IN (SELECT TOP ") + s + u' '
            + K + QStringLiteral(" FROM ") + T + u' ' + CondicionWhere + u' ' + p.OrderBy
            + QStringLiteral(") ");
    } else {
        // ROWNUM numbers rows before ORDER BY: the ordered rows are wrapped first.
        r = QStringLiteral(" FROM (SELECT * FROM (SELECT *  FROM ") + T
            + QStringLiteral(" WHERE ") + K + QStringLiteral(" NOT IN (SELECT ") + K
            + QStringLiteral(" FROM (SELECT ") + K + QStringLiteral(" FROM ") + T + u' '
            + CondicionWhere + u' ' + p.OrderBy + QStringLiteral(") WHERE ROWNUM<=") + s
            + QStringLiteral(") ");
    }
    if (p.Find != 1 && !p.FiltroBusqueda.isEmpty())
        r += QStringLiteral(" and ") + p.FiltroBusqueda;
    const QString w = condicionBase(p.sql);
    if (!gridtext::vacio(w))
        r += QStringLiteral(" and ") + w;
    r += u' ' + p.OrderBy;
    if (oracle)
        r += QStringLiteral(") WHERE ROWNUM<=") + n + QStringLiteral(")  Paginacion ");
    else
        r += QStringLiteral(") AS Paginacion ");
    return r;
}

QString consultaCampos(const QString &sql, const QString &CamposSel)
{
    if (contiene(sql, QStringLiteral("SELECT TOP")))
        return sql;
    const qsizetype orden = posicion(sql, QStringLiteral("Order By"));
    if (!gridtext::vacio(CamposSel) && orden < 0)
        return sql;
    const QString cabeza = orden < 0 ? sql : sql.left(orden);
    return gridtext::reemplaza(cabeza, QStringLiteral("SELECT"), QStringLiteral("SELECT TOP 1"));
}

QString consultaConteo(const QString &sql, const QString &FiltroBusqueda,
                       const QString &listaExpandida)
{
    if (FiltroBusqueda.isEmpty())
        return sql;
    const qsizetype orden = posicion(sql, QStringLiteral("Order by"));
    QString consulta;
    if (orden >= 0) {
        consulta = sql.left(orden);
    } else {
        const qsizetype from = posicion(sql, QStringLiteral(" FROM"));
        consulta = QStringLiteral("SELECT ") + listaExpandida + (from < 0 ? QString()
                                                                          : sql.mid(from));
    }
    if (contiene(sql, QStringLiteral("Where")))
        return consulta + QStringLiteral(" and ") + FiltroBusqueda;
    return consulta + QStringLiteral(" where ") + FiltroBusqueda;
}

QString contarFilas(const QString &consulta)
{
    if (contiene(consulta, QStringLiteral("exec ")))
        return QString();
    QString interior = consulta;
    const qsizetype orden = posicion(consulta, QStringLiteral(" order by"));
    if (orden >= 0 && !contiene(consulta, QStringLiteral("TOP ")))
        interior = consulta.left(orden);
    return cuenta(interior);
}

QString sinLimite(const QString &sql)
{
    static const QRegularExpression top(
        QStringLiteral("^(\\s*SELECT\\s+)TOP\\s*(\\(\\s*\\d+\\s*\\)|\\d+)(\\s+PERCENT)?\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    QString sinTop = sql;
    return sinTop.replace(top, QStringLiteral("\\1"));
}

QString cuenta(const QString &consulta)
{
    return QStringLiteral("SELECT COUNT(*) FROM (") + consulta + QStringLiteral(") kqCuenta");
}

qint64 paginas(qint64 filas, qint64 PageSize)
{
    if (filas <= 0)
        return 1;
    if (PageSize <= 0)
        return 1;
    return (filas + PageSize - 1) / PageSize;
}

qint64 tamanoMinimo(qint64 filas)
{
    return qMax<qint64>(1, (filas + MaxPaginas - 1) / MaxPaginas);
}

} // namespace pagingsql
