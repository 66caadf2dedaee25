#pragma once

class QWidget;

namespace ui {

// Puts the window in the middle of the primary screen; nothing without a screen.
void centreOnScreen(QWidget &window);

} // namespace ui
