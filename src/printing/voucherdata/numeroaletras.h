#pragma once

#include <QString>
#include <optional>

// Amounts in Spanish words, as vouchers and receipts print their totals: "doscientos treinta y
// cuatro Pesos con 50/100". The family's quirks are kept on purpose (reports and customers rely
// on the printed lines): "1234,00" prints no cents, "1234" prints "con 00/100", -0,50 loses its
// minus, and 1001000 reads "un millón un mil".

// The line of an amount written in the regional number form. `ancho` (0: natural length) left
// aligns the line in that many characters; `moneda`, when given, stands between the words and
// the cents. `textoCentavos` is accepted and not used: cents always print as a fraction.
QString NumeroALetras(const QString &importe, qint16 ancho = 0,
                      const std::optional<QString> &moneda = std::nullopt,
                      const std::optional<QString> &textoCentavos = std::nullopt);

// The words of the whole number in `numero` ("cero" below 1 or for a text that is no number);
// more than 12 digits lose their leading ones.
QString EnteroALetras(const QString &numero);
