#pragma once

#include <QString>
#include <QtGlobal>

// A number as digits only, `ancho` integer digits (zero-padded) followed by `decimales` decimal
// digits, no separator: "1234,5" with 13 and 2 gives "000000000123450". Decimals are cut, not
// rounded; a negative number keeps its "-" before the padded digits; `ancho` 0 writes the
// integer part in its general form. The value is in the regional number form.
QString FmtNroFijo(const QString &valor, qint16 ancho, qint16 decimales);
