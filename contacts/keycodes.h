#pragma once

#include <Qt>

class QKeyEvent;

namespace contactos {

// The Windows virtual-key code of a key (13 Enter, 27 Esc, 112 F1 ... 121 F10, 190 "."); 0 for
// keys the forms do not look at.
int codigoTecla(const QKeyEvent *e);
// The shift state: 1 Shift, 2 Ctrl, 4 Alt, added.
int estadoShift(Qt::KeyboardModifiers m);

} // namespace contactos
