#pragma once

#include <QString>
#include <QtGlobal>

// The tax authority's codes the voucher QR carries.

// The voucher's own tax-authority code (`codCpteAfip`) when it holds one; otherwise the code of
// the voucher type ("FC", "ND", "NC", "FCE"), its letter and the credit-invoice flag (invoice A
// 1, debit note B 7, credit invoice C 211…); 0 for a type with no code.
qint16 CodigoTipoComprobanteQR(const QString &tc, const QString &letra, bool esFCE,
                               const QString &codCpteAfip = QString());

// The receiver's document type: CUIT 80, CUIL 86, DNI 96 (by name or code), anything else 99.
qint16 CodigoTipoDocumentoQR(const QString &tipoDocumento);
