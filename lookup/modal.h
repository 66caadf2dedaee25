#pragma once

#include <functional>

class QDialog;

// How the lookup windows are shown modally: exec() unless a runner is installed (tests drive
// the window from the runner and close it as a user would).
namespace lookup {

using ModalRunner = std::function<void(QDialog &)>;

// nullptr restores exec().
void setModalRunner(ModalRunner runner);
void muestraModal(QDialog &dialog);

} // namespace lookup
