#pragma once

#include <QString>

// Prints, to the screen, every journal entry that the voucher produced on `FechaAsiento`, one
// after the other, in the standard or the cost-centre layout. The real journal table is read
// whatever the user's rights. Failures reach the caller; entries printed stay printed.
void ImprimeAsientoComprobante(const QString &TC, const QString &IdComprobante,
                               const QString &FechaAsiento, bool ConCentroCosto);
