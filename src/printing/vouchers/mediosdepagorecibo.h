#pragma once

#include "platform/text/currency.h"

#include <QString>

// How an invoice ("FC"; "FP" through "CBFP") was paid: the journal lines of the payment
// voucher applied to it, totalled by medium (cash "EF", card "TJ", cheque "CH", other), each
// with the text to print: the lines' description when they all agree, else the generic word.
// The totals are handed back at the end; failures reach the caller.
void ObtieneMediosDePagoRecibo(const QString &TC, const QString &IdComprobante,
                               text::Currency &TotalEfectivo, text::Currency &TotalTarjeta,
                               QString &TextoEfectivo, QString &TextoTarjeta,
                               QString &TextoOtros, text::Currency &TotalOtros,
                               QString &TextoCheque, text::Currency &TotalCheque);
