#pragma once

#include <QString>

#include <functional>

// Tests and benchmarks record the timed notices in place of showing them; nullptr shows them
// again.
using MostradorMsgTemporal =
    std::function<void(const QString &mensaje, int estilo, const QString &titulo, int espera)>;
void setMostradorMsgTemporal(MostradorMsgTemporal mostrador);
