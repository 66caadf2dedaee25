#pragma once

#include <QMessageBox>

// The translation between Windows message-box codes and QMessageBox.
namespace ui {

struct QtMessageBoxStyle
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// From a Windows style: button set (low 4 bits), icon (next 3) and default button (256 the
// second, 512 the third; the first otherwise, also when the set has fewer buttons). The
// modality bits have nothing to do here.
QtMessageBoxStyle qtMessageBoxStyle(int style);
// The caption a button shows, in the program's language ("Sí", "No", "Cancelar"...).
QString buttonCaption(QMessageBox::StandardButton button);
// The Windows answer code (1..7) of a clicked button; Cancel for anything else.
int answerCode(QMessageBox::StandardButton button);

} // namespace ui
