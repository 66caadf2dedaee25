#pragma once

#include <functional>

// Runs one step of a procedure whose failing steps are passed over without a message; the end
// of the program still unwinds.
void pasoSilencioso(const std::function<void()> &paso);
