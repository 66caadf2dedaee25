#pragma once

#include "platform/ui/dialogs.h"
#include "errors/steps.h"

class QComboBox;
class QFrame;
class QPushButton;
class QWidget;

// What the two lookup windows share.
namespace lookup {

// The frame with "&Aceptar" (the default button), "&Cancelar" and "&Nueva Busqueda".
struct BotonesConsulta
{
    QFrame *marco = nullptr;
    QPushButton *aceptar = nullptr;
    QPushButton *cancelar = nullptr;
    QPushButton *nueva = nullptr;
};
BotonesConsulta creaBotones(QWidget *ventana, int ancho, int alto);

// An editable search box whose typing selects and whose F5 searches the database.
QComboBox *creaCajaBusqueda(QWidget *padre);

// Runs a step whose failure is passed over.
template <typename F>
void sinFalla(F &&paso)
{
    Steps steps([](const ado::Error &) { return int(ui::AnswerIgnore); }, Steps::Ignore);
    steps.run(std::forward<F>(paso));
}

} // namespace lookup
