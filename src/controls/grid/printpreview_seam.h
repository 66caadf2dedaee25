#pragma once

#include <functional>

class QTextDocument;
class QWidget;

namespace printpreview {

using Visor = std::function<void(QTextDocument &documento, QWidget *padre)>;

// Replaces the print preview dialog; an empty viewer restores it.
void setVisor(Visor visor);

} // namespace printpreview
