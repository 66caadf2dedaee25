#pragma once

#include <QString>
#include <QVariant>

// Prints one journal entry of a voucher from MV_ASIENTOS: the cost-centre report (with its
// salaries sub-report), the 80 mm report or the standard one, with the company name and the
// currency formulas, to the screen or the printer. A period of 0 selects the entry by the
// voucher alone; any other (also one that is not a number) by period, month and entry number
// too. Failures reach the caller.
void ImprimeAsiento(const QString &TC, const QString &Sucursal, const QString &Numero,
                    const QString &Letra, const QString &MesOperativo,
                    const QString &NumeroAsiento, const QVariant &Periodo, bool ConCentroCosto,
                    bool EnPantalla, bool Formato80mm);
