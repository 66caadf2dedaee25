#include "lookup/lanzador.h"

namespace lookup {

namespace {

Lanzador &actual()
{
    static Lanzador instancia;
    return instancia;
}

} // namespace

void setLanzador(Lanzador lanzador)
{
    actual() = std::move(lanzador);
}

void lanzaPrograma(const QString &programa, QString &parametros)
{
    qint32 pid = 0;
    if (actual())
        actual()(programa, parametros, pid);
}

} // namespace lookup
