#pragma once

#include <QString>
#include <QStringList>

// Runs the outside mail-client program and waits for it on the event loop (the window stays
// responsive), with a time limit after which the program and the processes it started are
// ended, and nothing else.
struct ResultadoPrograma
{
    enum Fin { NoInicio, Termino, Fallo, Vencido };
    Fin fin = NoInicio;
    int codigo = -1;
    QString salida;
    QString errores;
    QString motivo; // why it did not start or failed
};

ResultadoPrograma ejecutaProgramaCorreo(const QString &programa, const QStringList &argumentos,
                                        int limiteMs);
