#pragma once

#include <QString>

// Amounts in Spanish words: "mil doscientos treinta y cuatro Pesos con 50/100".
namespace letras {

// The words of the whole number in `numero` (regional form); "cero" below 1, "menos " before
// a negative one; more than twelve digits lose their leading ones.
QString EnteroALetras(const QString &numero);
// The amount text (regional form; blanks ignored) in words, the currency word between the
// words and the cents, the cents as a fraction of 100 (cut, not rounded). A width above 0
// left-aligns the line in that many characters.
QString NumeroALetras(const QString &importe, int ancho = 0,
                      const QString &moneda = QString());

} // namespace letras
