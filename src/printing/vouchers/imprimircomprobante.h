// Voucher printing (printing/vouchers/): `ImprimirComprobante` is one run object
// (`CorridaImpresion`) whose three stages live in files of their own: the voucher's
// classification, company data and workstation settings (`corridaimpresion.cpp`), the header
// formulas, selection, sort field and report files (`_formulas.cpp`), and destination, printer,
// dispatch and the prints per copy (`_copias.cpp`). Every step runs under `Steps`
// ("ImprimirComprobante", retry and ignore). The settings of one run are read in one statement
// (`AjustesImpresion`) and the order-note printers once per run; a 40-line invoice to PDF runs
// about 23 statements of its own. The driver reaches the print class through `PrintClass`
// (`printClass()`: `gImpresion()` unless a test installs a recorder). Report files are found
// through the print class's `ExisteReporte` (our files are `.kqr`; "FC.RPT" in the program
// folder finds the report FC). Selection values carry their apostrophes doubled, which the
// engine reads as one; formulas are name/value pairs, so "D'Angelo" never breaks a print. A
// printer text without "|" is the printer's name with an empty complement. The procedures the
// driver calls are one file each: `NombreReporte`/`VerificaArchivoReporte`,
// `ObtieneImpresoraComprobante`, `ObtieneMediosDePagoRecibo`, `ObtieneEmailsComprobante`,
// `ImprimeAsiento` (the journal entry, with `ValorCierre` 10 as its after-print call; the print
// class's unnamed Boolean option has no counterpart), `ImprimeAsientoComprobante`,
// `BuscaComandera` with `RegComandera` (the 910-byte Windows-1252 record, read and written) and
// `ImprimeEnComandera` (the ESC/POS ticket as pieces, on a serial port that lives for the run).
// `PreparaDatosImpresion` fills the work tables the way a voucher's kind asks (receipt run for
// collections and payments, voucher run otherwise) and, when the run passed over failures, tells
// the operator once and writes KQERR.LOG before printing what exists;
// `ImprimeComprobanteEnArchivo` is the windowless road to a file (the mail's). Installation
// settings in `[Impresion]` of `Instalacion.ini`: `ProgramaImpresionDiferida` (the
// deferred-printing program's executable name), `TraduceRutas` ("prefix|folder" pairs joined by
// ";": Windows paths of `TA_REPORTES`, `ruta_reporte` and the forms folders become local ones)
// and `COMn` (the device of serial port n; /dev/ttyS(n-1) when missing). The tables voucher
// printing reads are in schema/170_impresioncomprobantes.sql.

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Prints one voucher through its report files: chooses the files of its type, the
// workstation's printer, copies and default destination, builds the header, selection and
// sort formulas, and prints each copy through the print class; accounting vouchers print
// their journal entries instead, and a destination that names an order printer sends an
// order ticket. The caller fills the print work tables first and may set the print class's
// destination and file options (a print to a file needs no window).
//
// `SortFields` must hold an element 0; `FormulaSeleccion` comes back as the selection used;
// `TipoDestino` -1 asks for the workstation's default and comes back as the code used;
// `EsContable` comes back True for an accounting voucher. Failures go to ManejaError
// ("ImprimirComprobante") with retry and ignore.
void ImprimirComprobante(const QString &TC, const QString &IdComprobante,
                         const QString &IdComplemento, const QString &ClaveReporte,
                         QStringList &SortFields, QString &FormulaSeleccion,
                         const QStringList &FormulasReporte, qint16 &TipoDestino,
                         bool SinFiltroComprobante, const QString &FechaAsiento,
                         const QString &Reporte, bool &EsContable, bool UnaCopia);
