#pragma once

#include <QString>

// The receipt's withholding and discount accounts from the one row of TA_CUENTASIVA: the
// columns of collections (EsCobranza) or of payments, the shared CFI_ columns for a blank
// withholding column, and the discount settings for a blank discount column or an empty table.
// Failures go to the database object's error dialog; outputs not reached keep their values.
void CuentaIVADF(QString &CuentaRetIVA, QString &CuentaRetIB, QString &CuentaRetGanancias,
                 QString &CuentaDescuento, bool EsCobranza);

// `Cuenta` as passed when its account's means of payment is the withholding code ("RI" IVA,
// "RG" Ganancias, "RB" Ingresos Brutos, "RO" other), else an empty text. An empty code is not
// looked up. Failures reach the caller.
QString CuentaRetencionRI(const QString &Cuenta);
QString CuentaRetencionRG(const QString &Cuenta);
QString CuentaRetencionRB(const QString &Cuenta);
QString CuentaRetencionRO(const QString &Cuenta);
