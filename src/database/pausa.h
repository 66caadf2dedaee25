#pragma once

#include <QtGlobal>

// Waits `milisegundos` of elapsed time, letting window events run meanwhile.
void Pausa(qint16 milisegundos);
