#pragma once

#include <functional>

class QTextDocument;
class QWidget;

// The print preview of an HTML document: Qt's print preview dialog, from which the user
// prints. Tests replace the viewer.
namespace printpreview {

using Visor = std::function<void(QTextDocument &documento, QWidget *padre)>;

void mostrar(QTextDocument &documento, QWidget *padre);
// An empty viewer restores the dialog.
void setVisor(Visor visor);

} // namespace printpreview
