#pragma once

#include <functional>

// The start-up each load of the map window runs (IniciaAplicacion); tests put their own.
// nullptr restores it.
void setInicioMapa(std::function<void()> inicio);
