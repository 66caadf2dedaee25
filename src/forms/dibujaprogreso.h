#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

class QLabel;

// Paints a percentage bar on `caja` (kept as its picture): the caption, a blank, the rounded
// percentage (nothing for 0) and "%" centred, and a bar of `color` (red + 256 × green +
// 65536 × blue) from the left edge to the percentage, drawn with the not-xor pen so that the
// text under it shows inverted.
void DibujaProgreso(QLabel &caja, const QVariant &porcentaje, qint32 color,
                    const QString &titulo);
