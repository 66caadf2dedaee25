#pragma once

#include <QString>

class QWidget;

// What a window last held in its controls and where it stood, kept per user (or, with a suffix
// holding "@", for every user) in rows of TA_CONFIG_FORM that the family's other programs read
// too. Neither routine shows a message.

// Replaces the saved rows of the window (or of the control named `control`) with its present
// state: text boxes, check boxes, option buttons, combo boxes, list views, grids of type
// "KQDBGRID", list boxes only with `listas`, and the window's position and size when the
// suffix is empty. The old rows go and the new ones come in one transaction, so a failure
// leaves the saved layout as it was.
void GuardaConfigForm(QWidget *ventana, const QString &sufijo = QString(),
                      const QString &control = QString(), bool listas = false);

// Puts the saved values back into the controls (all, or the one named `control`) and, when the
// suffix is empty, the window back at its saved position and size, kept on the screen.
void CargaConfigForm(QWidget *ventana, const QString &sufijo = QString(),
                     const QString &control = QString());
