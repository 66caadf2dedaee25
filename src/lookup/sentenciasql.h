#pragma once

#include <QString>

// Small pieces of the lookup statements.
namespace lookup {

// The statement with `condicion` added at its top level: in parentheses, after the WHERE that
// the statement has (whose own condition is put in parentheses too, so that an OR in either
// cannot widen the other) or after a new WHERE, and always before GROUP BY, HAVING and
// ORDER BY. Quoted texts, bracketed names and sub-queries are passed over. A blank condition
// leaves the statement as it is.
QString agregaCondicion(const QString &sql, const QString &condicion);

// Both conditions in parentheses joined by AND; a blank one is left out.
QString unirCondiciones(const QString &primera, const QString &segunda);

// The filters every lookup of a definition gets when its own is blank: customers and suppliers
// not deleted, articles not suspended (read from VT_MA_ARTICULOS, which `tabla` becomes).
void filtrosPorDefecto(QString &tabla, QString &filtro);

// The row limit of lookup statements: setting "TopConsArt" read as a number and rounded, 1000
// when that is 0.
int topConsArt();

// A LIKE pattern as an SQL text literal: the text (trimmed) with % before it when `contiene`
// and % after it. The user's own % and _ stay wildcards.
QString patronLike(const QString &texto, bool contiene);

// The condition's text without an opening WHERE keyword.
QString sinWhere(const QString &condicion);

// Whether `texto` holds `palabra` (any case).
bool contiene(const QString &texto, const QString &palabra);

} // namespace lookup
