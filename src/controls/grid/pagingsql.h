#pragma once

#include "controls/grid/aliases.h"

#include <QString>

// The texts of the grid's queries, built from its state; nothing here touches a database.
namespace pagingsql {

// The base query cannot be paged (nor ordered, nor its columns chosen).
bool sinPaginacion(const QString &sql);
// The base query runs as it stands in the page fill ("exec ", " join ", " group by ").
bool consultaDirecta(const QString &sql);
bool esOracle(const QString &proveedor);

// The WHERE part of the page query.
QString ArmarWhere(const QString &sql, const QString &FiltroBusqueda);
// The base query's own condition, without its keyword and without its ORDER BY; empty when it
// has no WHERE.
QString condicionBase(const QString &sql);

struct Paginacion
{
    QString sql;
    QString PrimaryKey;        // "ID" when empty
    qint64 PageSize = 0;
    qint64 pagina = 1;
    bool oracle = false;
    int Find = 2;
    QString FiltroBusqueda;    // the searches' condition
    QString OrderBy;
};
// The paging part of the page query, or "" for a query that cannot be paged. Oracle's ROWNUM
// is applied to the ordered rows. The search condition and the base query's own condition are
// written from their own pieces, never cut out of a WHERE text.
QString ArmarPaginacion(const Paginacion &p);

// The query that discovers the fields of the base query.
QString consultaCampos(const QString &sql, const QString &CamposSel);

// The query whose rows are counted: the base query, narrowed by the search condition.
QString consultaConteo(const QString &sql, const QString &FiltroBusqueda,
                       const QString &listaExpandida);
// SELECT COUNT(*) over the base query; an ORDER BY that does not pick rows (no TOP) is left
// out. Empty for a query that cannot be wrapped (a procedure call).
QString contarFilas(const QString &consulta);
// The base query without the row limit of its own SELECT ("TOP n"): the pages leave the limit
// out, so the rows they reach are the ones to count.
QString sinLimite(const QString &sql);
// SELECT COUNT(*) over a query taken whole.
QString cuenta(const QString &consulta);

// Pages for a row count: rounded up, 1 for no rows or a page size below 1.
qint64 paginas(qint64 filas, qint64 PageSize);
// The most pages the page box numbers (its numbers are 16-bit).
constexpr qint64 MaxPaginas = 32767;
// The smallest page size whose pages for `filas` rows the page box numbers.
qint64 tamanoMinimo(qint64 filas);

} // namespace pagingsql
