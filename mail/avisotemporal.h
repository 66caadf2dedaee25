#pragma once

#include <QString>

#include <functional>

// The timed notice the send form shows (a message that closes itself after some seconds).
// The program installs the shared timed-notice window; until then a plain box that closes
// itself stands in. Tests install a recorder.
using AvisoTemporal =
    std::function<void(const QString &mensaje, int estilo, const QString &titulo, int segundos)>;

void setAvisoTemporal(AvisoTemporal aviso);
void MostrarAvisoTemporal(const QString &mensaje, int estilo, const QString &titulo,
                          int segundos);
