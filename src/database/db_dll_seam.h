#pragma once

#include <functional>

// The pause between the database object's reconnection attempts (500 ms, letting window
// messages run); tests replace it. nullptr restores the default.
void setEsperaReconexion(std::function<void(int ms)> wait);
