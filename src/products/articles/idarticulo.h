#pragma once

#include <QString>

#include <functional>

// Article ids: decimal digit strings right-aligned in 25 characters. Numbers are counted as
// digit strings, never through floating point, so long ids keep every digit.
namespace idarticulo {

// The digits plus one, keeping a leading-zero width ("00123" gives "00124", "99" "100");
// empty for a text that is not all digits once trimmed.
QString siguiente(const QString &digitos);

// The number after the last id before the first gap of the blank-led ids above 1, in key
// order (5, 6, 8 give 7); after the highest id when that one is taken too. `Codigo` keeps its
// value when no row is found.
void ProximoIdArticulo(QString &Codigo);

// A free id for a new article, right-aligned in 25; empty when none could be found. `avance`
// hears each candidate of the upward search.
QString nuevoIdArticulo(const std::function<void(const QString &)> &avance = {});

// Whether the code names a stored article (id, barcodes, supplier code).
bool existe(const QString &codigo);

} // namespace idarticulo
