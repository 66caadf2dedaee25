#pragma once

#include <QString>
#include <QStringList>

// Lists of the family's programs (executable names without extension, any case) inside which
// some lookups behave differently. Settings of the installation; tests replace them.
namespace lookup {

struct ProgramasFamilia
{
    // Never use the query-definition file in the quick table lookup.
    QStringList sinDefiniciones;
    // Article maintenance: quantity and batch prefixes are not split off.
    QStringList mantenimientoArticulos;
    // Sales entry and invoicing: the business-unit check of articles runs.
    QStringList ventas;
};

ProgramasFamilia &programasFamilia();

// Whether the running program is one of `lista`.
bool programaEn(const QStringList &lista);

} // namespace lookup
