#pragma once

#include <QtGlobal>

// The program's one pseudo-random generator, seeded from the clock once at start-up.
void seedRandom(quint32 seed);
// A uniform number in [0, 1).
double randomUnit();
