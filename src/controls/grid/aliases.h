#pragma once

#include <QList>
#include <QString>

// An "expression as alias" pair of the base query, both in square brackets.
struct AliasPair
{
    QString Campo;
    QString Alias;
};
using AliasCampos = QList<AliasPair>;

// Every " as " of the query, read once each, in order.
AliasCampos LeerAlias(const QString &sql);

// Equivalencia true: the alias of a field expression; false: the expression of an alias. The
// name comes back unchanged when no pair matches (letter case ignored, first match wins).
QString EquiCampo(const AliasCampos &alias, const QString &Campo, bool Equivalencia);

// Each item of a ", "-separated field list that is an alias becomes "expression as alias";
// the list is rewritten in place and returned.
QString ExpandirAlias(const AliasCampos &alias, QString &lista);
