/*
 * Runs a program to its end while a local event loop keeps the window alive, gathering both output
 * streams as they arrive. The loop is left when the program finishes or fails to start; the time
 * limit only kills, and the finish that follows ends the wait. The outcome is then sorted into one
 * of the ResultadoPrograma endings.
 */
#include "mail/programacorreo.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

ResultadoPrograma ejecutaProgramaCorreo(const QString &programa, const QStringList &argumentos,
                                        int limiteMs)
{
    ResultadoPrograma resultado;
    QProcess proceso;
    // Its own process group: the time limit ends what it started and nothing else.
    proceso.setChildProcessModifier([] { ::setpgid(0, 0); });
    QByteArray salida;
    QByteArray errores;
    QEventLoop espera;
    QTimer limite;
    limite.setSingleShot(true);
    bool vencido = false;
    bool noInicio = false;

    QObject::connect(&proceso, &QProcess::readyReadStandardOutput, &espera,
                     [&] { salida += proceso.readAllStandardOutput(); });
    QObject::connect(&proceso, &QProcess::readyReadStandardError, &espera,
                     [&] { errores += proceso.readAllStandardError(); });
    QObject::connect(&proceso, &QProcess::finished, &espera, [&] { espera.quit(); });
    QObject::connect(&proceso, &QProcess::errorOccurred, &espera,
                     [&](QProcess::ProcessError error) {
                         // Other errors do not end the wait here; a crash is followed by finished.
                         if (error == QProcess::FailedToStart) {
                             noInicio = true;
                             espera.quit();
                         }
                     });
    QObject::connect(&limite, &QTimer::timeout, &espera, [&] {
        vencido = true;
        const qint64 grupo = proceso.processId();
        // A process id of 0 would aim the signal at this program's own group, and 1 at every
        // process it may signal.
        if (grupo > 1)
            ::kill(-pid_t(grupo), SIGKILL);
        proceso.kill();
    });

    proceso.start(programa, argumentos);
    // A program that reads its standard input gets end of file instead of waiting forever.
    proceso.closeWriteChannel();
    // A negative limit means no limit.
    if (limiteMs >= 0)
        limite.start(limiteMs);
    // A start failure may be reported inside start(), and a quit() made before exec() is lost, so
    // entering the loop then would hang.
    if (proceso.state() != QProcess::NotRunning || !noInicio)
        espera.exec();
    limite.stop();
    if (proceso.state() != QProcess::NotRunning)
        proceso.waitForFinished(-1);
    salida += proceso.readAllStandardOutput();
    errores += proceso.readAllStandardError();
    resultado.salida = QString::fromLocal8Bit(salida);
    resultado.errores = QString::fromLocal8Bit(errores);
    if (noInicio) {
        resultado.motivo = proceso.errorString();
        return resultado;
    }
    // Tested before the crash case, because the kill at the time limit also shows as a crash exit.
    if (vencido) {
        resultado.fin = ResultadoPrograma::Vencido;
        return resultado;
    }
    if (proceso.exitStatus() == QProcess::CrashExit) {
        resultado.fin = ResultadoPrograma::Fallo;
        resultado.motivo = proceso.errorString();
        return resultado;
    }
    resultado.fin = ResultadoPrograma::Termino;
    resultado.codigo = proceso.exitCode();
    return resultado;
}
