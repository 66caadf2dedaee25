#include "mail/frmenviar.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "errors/errorhandler.h"
#include "errors/steps.h"
#include "mail/archivostemporales.h"
#include "mail/emailaux.h"
#include "mail/instalacioncorreo.h"
#include "platform/ado/exception.h"
#include "platform/shell/process.h"
#include "platform/shell/shell.h"
#include "platform/ui/dialogs.h"
#include "sharedwindows/msgboxtemporal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

constexpr qint32 ErrorSinDestinatario = qint32(0x8004000A);
constexpr qint32 ErrorCodigoSalida = qint32(0x80040003);
constexpr qint32 ErrorVencido = qint32(0x80040063);
const QString Fuente = QStringLiteral("EnviarDesdeOutLook");

} // namespace

QString FrmEnviar::DuplicaComillas(const QString &texto)
{
    QString doble = texto;
    doble.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doble + u'"';
}

// The message handed to the outside mail-client program, which sends it through the desktop's
// mail client. Its arguments go over as a list, never through a shell.
void FrmEnviar::EnviarDesdeOutLook()
{
    const QString nombre = instalacionCorreo::programaCorreo();
    QString programa = shell::programFile(nombre);
    if (programa.isEmpty())
        programa = QDir(shell::programFolder()).filePath(nombre);
    if (!QFileInfo(programa).isFile()) {
        MostrarMsgTemporal(QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:\r\n") + programa
                               + QStringLiteral("\r\nNECESARIO PARA EL ENVIO DE EMAIL POR "
                                                "OUTLOOK"),
                           ui::Critical, QStringLiteral("AVISO AL OPERADOR"), 5);
        RegistrarEnvio(true, QStringLiteral("NO SE ENCUENTRA EL ARCHIVO:") + programa, QString(),
                       false);
        return;
    }

    QString para;
    QString asunto;
    QString cuerpo;
    QString adjunto;
    QString archivoCuerpo;
    QString archivoLog;
    QStringList argumentos;
    shell::RunResult resultado;

    // A failure goes to the error dialog; its answer retries, skips or ends the send. An end
    // leaves a failed row in the register.
    Steps pasos(
        [&](const ado::Error &error) {
            if (!archivoLog.isEmpty()) {
                try {
                    archivosTemporales::AppendLogFile(
                        archivoLog, QStringLiteral("ERROR VB: ") + QString::number(error.number)
                                        + QStringLiteral(" - ") + error.description);
                } catch (...) {
                }
            }
            const int respuesta = TrataError(error, 18, Fuente);
            if (respuesta != ui::AnswerRetry && respuesta != ui::AnswerIgnore && !m_registrado)
                RegistrarEnvio(true, error.description, QString(), false);
            return respuesta;
        },
        Steps::RetryIgnore);

    pasos.run([&] {
        para = trimBlanks(texto(1));
        asunto = trimBlanks(oracion(texto(2)));
        cuerpo = TextoAHtml(texto(3));
        adjunto = trimBlanks(txtAttach->text());
    });
    pasos.run([&] {
        if (para.isEmpty())
            throw ado::Exception(ErrorSinDestinatario, QStringLiteral("Destinatario vacío (--to)."),
                                 Fuente);
    });
    pasos.run([&] {
        archivoCuerpo = archivosTemporales::TempFilePath(QStringLiteral("vornkep_mail_body"),
                                                         QStringLiteral("html"));
        archivoLog = archivosTemporales::TempFilePath(QStringLiteral("vornkep_outlook_send"),
                                                      QStringLiteral("log"));
        archivosTemporales::SaveUtf8(archivoCuerpo, cuerpo);
        archivosTemporales::AppendLogFile(archivoLog,
                                          QStringLiteral("INICIO - bodyFile=") + archivoCuerpo);
    });
    pasos.run([&] {
        argumentos = {QStringLiteral("--to"), para, QStringLiteral("--subject"), asunto,
                      QStringLiteral("--body-file"), archivoCuerpo, QStringLiteral("--log-file"),
                      archivoLog, QStringLiteral("--html")};
        if (!adjunto.isEmpty())
            argumentos << QStringLiteral("--attach") << adjunto;
        QString linea = DuplicaComillas(programa) + QStringLiteral("  --to ")
            + DuplicaComillas(para) + QStringLiteral(" --subject ") + DuplicaComillas(asunto)
            + QStringLiteral(" --body-file ") + DuplicaComillas(archivoCuerpo)
            + QStringLiteral(" --log-file ") + DuplicaComillas(archivoLog)
            + QStringLiteral(" --html");
        if (!adjunto.isEmpty())
            linea += QStringLiteral(" --attach ") + DuplicaComillas(adjunto);
        archivosTemporales::AppendLogFile(archivoLog, QStringLiteral("CMD=") + linea);
    });
    if (pasos.left())
        return;

    resultado = shell::runProgram(programa, argumentos,
                                  instalacionCorreo::limiteProgramaCorreoMs());
    if (resultado.outcome == shell::RunResult::TimedOut) {
        try {
            archivosTemporales::AppendLogFile(
                archivoLog, QStringLiteral("TIMEOUT esperando EXE. Se finaliza el programa."));
        } catch (...) {
        }
        const QString texto = QStringLiteral("Timeout esperando envío por Outlook. Revisá Outlook "
                                             "(alertas / modal). Log: ")
            + archivoLog;
        RegistrarEnvio(true, texto, QString(), false);
        throw ado::Exception(ErrorVencido, texto, Fuente);
    }

    pasos.run([&] {
        if (!resultado.exited())
            throw ado::Exception(ErrorCodigoSalida, resultado.error, Fuente);
        archivosTemporales::AppendLogFile(archivoLog, QStringLiteral("ExitCode=")
                                                          + QString::number(resultado.exitCode));
        if (!resultado.output.isEmpty())
            archivosTemporales::AppendLogFile(archivoLog,
                                              QStringLiteral("STDOUT:\r\n") + resultado.output);
        if (!resultado.errorOutput.isEmpty())
            archivosTemporales::AppendLogFile(
                archivoLog, QStringLiteral("STDERR:\r\n") + resultado.errorOutput);
    });
    pasos.run([&] {
        if (resultado.exitCode != 0) {
            if (!m_registrado)
                AvisoEnvioFallido();
            throw ado::Exception(ErrorCodigoSalida,
                                 QStringLiteral("EXE devolvió código ")
                                     + QString::number(resultado.exitCode)
                                     + QStringLiteral("\r\nLog: ") + archivoLog
                                     + QStringLiteral("\r\n") + resultado.errorOutput,
                                 Fuente);
        }
        AvisoEnvioCorrecto();
    });
    pasos.run([&] {
        archivosTemporales::AppendLogFile(archivoLog, QStringLiteral("OK - enviado."));
    });
    if (pasos.left())
        return;
    QFile::remove(archivoCuerpo);
}
