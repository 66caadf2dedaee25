#pragma once

#include <QtCore/qnamespace.h>

namespace ui {

// The Windows virtual-key code of a Qt key, as the family's key handlers test them: letters and
// digits are their capitals' codes, F1 is 112, Enter 13, Esc 27, the arrows 37 to 40; with the
// keypad modifier, keypad digits are 96 to 105 and its operators 106 to 111; the main
// keyboard's "." is 190. 0 for a key without one.
int virtualKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The Shift argument of the family's key events: 1 Shift, 2 Ctrl, 4 Alt, added.
int shiftState(Qt::KeyboardModifiers modifiers);

} // namespace ui
