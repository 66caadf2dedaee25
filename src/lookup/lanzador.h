#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// How the list window starts a maintenance program of the family: start-up installs the
// sign-on's program launcher; until then nothing is started.
namespace lookup {

using Lanzador = std::function<void(const QString &programa, QString &parametros, qint32 &pid)>;

void setLanzador(Lanzador lanzador);
void lanzaPrograma(const QString &programa, QString &parametros);

} // namespace lookup
