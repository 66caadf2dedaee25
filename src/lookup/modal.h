#pragma once

class QDialog;

// How the lookup windows are shown modally: exec(), unless tests installed a runner.
namespace lookup {

void muestraModal(QDialog &dialog);

} // namespace lookup
