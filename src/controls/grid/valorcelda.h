#pragma once

#include <QDateTime>
#include <QString>

namespace sheet { class Worksheet; }

// How the grid and list-view exports write a cell's text into the sheet.
namespace valorcelda {

enum class Origen { Grilla, Lista };

// A text above zero as an amount is written as that number (read with the regional
// settings: "1.234,50" is 1234.5), the list view's with the format "#,##0.00"; a day-first
// date whose first "/" is at position 3 or later as a date, its column formatted
// "dd/mm/yyyy" and the sheet's columns fitted; anything else as its trimmed text.
void escribir(sheet::Worksheet &hoja, int fila, int col, const QString &texto, Origen origen);

// A date written with its number format, which its column takes too, and the sheet's columns
// fitted.
void escribirFecha(sheet::Worksheet &hoja, int fila, int col, const QDateTime &valor,
                   const QString &formato);

// The date and time a text holds (day first), invalid for any other text. Most cells hold no
// date; a text that cannot start one is passed over without parsing it.
QDateTime leerFecha(const QString &texto);

// A text put into a cell as a person would type it: a number (regional settings) becomes
// that number, anything else stays text.
void escribirTipeado(sheet::Worksheet &hoja, int fila, int col, const QString &texto);

} // namespace valorcelda
