#pragma once

#include <QElapsedTimer>

// The exports let window messages run and update their banner once per row and cell. Doing so
// for every one of a million cells costs more than the export itself, while a person sees no
// difference past a few updates a second: the pacer answers true on its first call and then at
// most every `intervaloMs` milliseconds. Between two looks at the clock it lets 256 calls go by,
// since reading the clock for every cell is itself a measurable share of an export.
class ProgressPacer
{
public:
    explicit ProgressPacer(int intervaloMs = 40) : m_intervalo(intervaloMs) {}
    bool toca();

private:
    int m_intervalo;
    unsigned m_llamadas = 0;
    QElapsedTimer m_reloj;
};
