#include "database/pausa.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

void Pausa(qint16 milisegundos)
{
    QElapsedTimer reloj;
    reloj.start();
    QTimer despertador;
    despertador.setSingleShot(true);
    despertador.setTimerType(Qt::PreciseTimer);
    for (qint64 falta = milisegundos; falta > 0; falta = milisegundos - reloj.elapsed()) {
        despertador.start(int(falta));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}
