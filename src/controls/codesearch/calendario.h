#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace codesearch {

// "Enero" … "Diciembre"; any other number gives "".
QString NombreMes(int numero);
// The month's number from its name, letter case ignored; 0 for any other text.
int Nromes(const QString &nombre);
// Days of the month: 31 for December; otherwise from the first of the month to the first of the
// next (0 when the month and year form no date).
int CantidadDeDiasDelmes(const QVariant &mes, const QVariant &anio);

// The month laid out on 42 day cells, six weeks from Sunday: the cell of day 1 and the days.
struct Almanaque
{
    std::optional<int> desplazamiento;  // weekday of the 1st, Sunday 0; none when no date forms
    int dias = 0;
};
Almanaque almanaque(const QVariant &mes, const QVariant &anio);

} // namespace codesearch
