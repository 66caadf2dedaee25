#pragma once

#include "platform/text/currency.h"

#include <QString>

// Prints an order ticket on the serial order printer that `Destino` ("Comandera :" and the
// printer's name) names for this workstation in Comanderas.cfg: the whole order with prices,
// or with `Cocina` / `Barra` what the kitchen or the bar still has to prepare. The ticket is
// Windows-1252 text with ESC/POS commands; the port closes once the bytes have left. Without a
// configured printer only a message is shown and the port is never opened. Failures go to
// ManejaError ("ImprimeEnComandera"); the caller learns nothing of the outcome.
void ImprimeEnComandera(const QString &TC, const QString &IdComprobante, const QString &Destino,
                        bool Cocina, bool Barra);

// An item line: `Texto` fitted to Ancho - 9 characters, "$ " and the amount ("###0.00")
// right-aligned in 7 characters.
QString FmtImporteComandera(const QString &Texto, text::Currency Importe, int Ancho);
