// The print work tables `Aux_MV_Cpte` (with `IDARTICULO` for the order-note prints per printer)
// and `Aux_MV_CpteQR` are in schema/100_impresion.sql, indexed by `(Usuario, TC, IdComprobante,
// IdComplemento)` and `(TC, IdComprobante)`; the voucher views the print data read are tables in
// schema/110_comprobantes.sql.
//
// Voucher print data (printing/voucherdata/): `GeneraAuxiliarComprobantes` builds the selection and
// hands each voucher to one `CorridaComprobantes` object, whose sections (one source file per
// concern, `corridacomprobantes_*.cpp`) run in the fixed order header, QR, tasks, items, linked
// order, other concepts, footer, amount in words, header text, payment terms. Rows go in as
// INSERTs naming their columns, every value an SQL literal (`DB_Dll::textLiteral`, numbers
// bare), rich texts as bound values; texts with apostrophes need no identity re-read. The step
// idiom is `Steps` with a handler that writes KQERR.LOG and counts: the run returns the number
// of failures it passed over, the database object's included (0: every voucher whole; -1: a list
// refused before anything ran). The voucher list is read before the workstation's rows are
// deleted; a list that cannot be read leaves them. Every selection is walked by `porCadaFila`
// (`porcadafila.h`): a failed row is passed over, a failed end test or move ends the walk.
// Settings and look-ups that cannot change during a run (supplier codes, dispatches, currency
// names, `RobaIvaProforma`) are read once per run. The helpers both print-data runs share live
// in files of their own: `ClavePuesto()` (the workstation key, which start-up also upper-cases
// into the session key), `NumeroALetras`/`EnteroALetras`, `FmtNroFijo`, the QR codes
// (`CodigoTipoComprobanteQR`, `CodigoTipoDocumentoQR`), the file loaders into binary fields,
// `TieneApostrofe`/`RestauraAcentosRtf` and the batch lists.
//
// Beyond the print rows the family defines: `Aux_MV_Cpte.ALICIVA` (each item, task and
// other-concept row's VAT rate, which the forms sum VAT by), `MONEDA` and `COTIZACION` (a
// foreign-currency voucher's currency and rate). The QR's currency code comes from the setting
// `MonedaAFIP<code>` (group DATOS; `ta_monedas` has no column for it), else PES for 1 and DOL
// for 2. The rate is the one the voucher was booked at, the `Cotizacion` of its journal lines
// in its currency (`MV_ASIENTOS`), and only where they keep none the rate table's for its day.
//
// Lines print so that they add up on every letter: on letter B (and proformas when
// `RobaIvaProforma` says so) items, tasks and other concepts carry their VAT, prices and
// amounts rounded to the cent; on A and M they are before VAT, other concepts included; a
// task's price is the one of its amount (`Columna5` with `Columna6`). A credit note's amounts
// are written without sign, whichever rows the data keep negative.

#pragma once

#include <QString>
#include <QStringList>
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
// rows are kept and the failure is counted. `Avisos`, when given, gets what the operator must
// hear of the run's own failures (a foreign currency without its code or rate).
int GeneraAuxiliarComprobantes(QString &TC, const QString &Sucursal, const QString &Numero,
                               const QString &Letra, const QString &IdComplemento,
                               qint16 LineasSeccion, const QString &SucursalHasta,
                               const QString &NumeroHasta, const QString &LetraHasta,
                               const QString &IdComplementoHasta, const QString &ListaId,
                               const QString &ListaIdComprobante, const QString &IdTarea,
                               bool NoBorrar = false, QStringList *Avisos = nullptr);
