#pragma once

#include <QString>

class BusquedaCodigo;
class QLineEdit;

// Called by a host from the key-up handler of its text boxes: opens the code-search box over
// the text box whose Tag names a table (or FECHA), or refreshes its search while it is shown.
// `modo`: "0" places the box through the text box's containers, "1" at the text box's own
// position, anything else at 0, 0. The key code is read only. Nothing is ever shown.
void ActivaBusquedaCodigo(BusquedaCodigo *box, QLineEdit *textBox, int &keyCode,
                          const QString &modo);
