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
// voucher under its own type, and any other `TC` its ids of that type. Voucher numbers are
// taken as values, each quoted whatever it holds. A list of ids with an element that is not a
// whole number is refused before anything runs: nothing is read, deleted or written, and -1
// comes back. `TC` comes back fitted to four characters (for "todo", the first voucher's type).
//
// A step that fails is passed over and written to KQERR.LOG; the result is the number of
// failures passed over, those the database object handled itself included, so 0 means every
// voucher was written whole. When the voucher list cannot be read, the workstation's earlier
// rows are kept and the failure is counted.
int GeneraAuxiliarComprobantes(QString &TC, const QString &Sucursal, const QString &Numero,
                               const QString &Letra, const QString &IdComplemento,
                               qint16 LineasSeccion, const QString &SucursalHasta,
                               const QString &NumeroHasta, const QString &LetraHasta,
                               const QString &IdComplementoHasta, const QString &ListaId,
                               const QString &ListaIdComprobante, const QString &IdTarea,
                               bool NoBorrar = false);
