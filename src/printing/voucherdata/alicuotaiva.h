#pragma once

#include <QString>

// The VAT rate of a print row whose source keeps an amount with and without VAT (a task's
// hourly rate, an other concept's amount), as the SQL literal of the row's rate column: the
// legal rate that gives the amount with VAT to the cent, or else their own rate to two
// decimals; 0 when both are equal (an exempt amount); NULL when the amount without VAT is
// zero, since nothing can be told from it.
QString AlicuotaIVASQL(const QString &conIva, const QString &sinIva);
