#pragma once

#include <QString>
#include <QtGlobal>

// Fills the print work tables for one voucher, a range or a list of vouchers: the rows of
// Aux_MV_Cpte under the workstation key (header, section titles, tasks, items with batches and
// dispatches, the linked order's supplies, other concepts, footer, and on every row the header
// text, the amount in words and the payment terms) and one image row of Aux_MV_CpteQR per
// voucher (the tax QR and the logos).
//
// Selection: `ListaIdComprobante` (voucher numbers, comma-separated) wins; else a blank
// `ListaId` selects the range from Sucursal/Numero/Letra/IdComplemento to the "Hasta" values
// (only a start: that one voucher); else `TC` "todo" selects the ids of `ListaId` alone, each
// voucher under its own type, and any other `TC` its ids of that type. A list element that is
// not a number (ids) or not a plain voucher number is refused: nothing is written and -1 comes
// back. `TC` comes back fitted to four characters (for "todo", the first voucher's type).
//
// A step that fails is passed over and written to KQERR.LOG; the result is the number of
// failures passed over, so 0 means every voucher was written whole.
int GeneraAuxiliarComprobantes(QString &TC, const QString &Sucursal, const QString &Numero,
                               const QString &Letra, const QString &IdComplemento,
                               qint16 LineasSeccion, const QString &SucursalHasta,
                               const QString &NumeroHasta, const QString &LetraHasta,
                               const QString &IdComplementoHasta, const QString &ListaId,
                               const QString &ListaIdComprobante, const QString &IdTarea,
                               bool NoBorrar = false);
