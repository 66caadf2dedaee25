#pragma once

#include <functional>

class QDialog;

namespace lookup {

// Tests drive a lookup window from the runner and close it as a user would; nullptr restores
// exec().
using ModalRunner = std::function<void(QDialog &)>;
void setModalRunner(ModalRunner runner);

} // namespace lookup
