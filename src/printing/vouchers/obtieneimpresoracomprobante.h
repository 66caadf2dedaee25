#pragma once

#include <QString>
#include <QtGlobal>

// The workstation's print settings of a voucher type and letter (TA_CONFIG_IMP_CPTE): the row
// of the workstation `Usuario` (blank: this workstation, and `Usuario` receives its key), else
// the row of all workstations. Without either row the printer is blank and the copies 0, and
// the line count and default destination keep what was passed in. Failures go to ManejaError
// ("ObtieneImpresoraComprobante") with retry and ignore.
void ObtieneImpresoraComprobante(const QString &TC, const QString &Letra, QString &Impresora,
                                 qint16 &CantCopias, qint16 &CantLineas, QString &DestinoDefault,
                                 QString &Usuario);
