#pragma once

#include <QString>

// Shows `Mensaje` in a modal notice that closes itself after `Espera` seconds (0 or less: at the
// button), with the picture of the message-box icon code `Estilo` (16, 32, 48, 64; anything
// else the plain notice). Returns when the box has closed; reports nothing.
void MostrarMsgTemporal(const QString &Mensaje, qint16 Estilo, const QString &Titulo,
                        qint16 Espera);
