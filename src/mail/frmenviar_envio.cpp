#include "mail/frmenviar.h"

#include "database/session.h"
#include "base/blanks.h"
#include "base/programfolders.h"
#include "controls/commandbar/utilkep.h"
#include "base/backgroundcall.h"
#include "mail/emailaux.h"
#include "mail/instalacioncorreo.h"
#include "mail/tzemail.h"
#include "platform/ado/exception.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/waitcursor.h"
#include "settings/config.h"
#include "sharedwindows/msgboxtemporal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

namespace {

const QString Aviso = QStringLiteral("Aviso al operador");
const QString SeleccionMultiple = QStringLiteral("Seleccion Multiple");

bool igual(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString sinAcentos(QString html)
{
    static const QList<QPair<QString, QString>> vocales = {
        {QStringLiteral("á"), QStringLiteral("a")}, {QStringLiteral("é"), QStringLiteral("e")},
        {QStringLiteral("í"), QStringLiteral("i")}, {QStringLiteral("ó"), QStringLiteral("o")},
        {QStringLiteral("ú"), QStringLiteral("u")}};
    for (const auto &[acentuada, simple] : vocales)
        html.replace(acentuada, simple, Qt::CaseInsensitive);
    return html;
}

// The leading number of a text (0 when it has none), rounded.
qint32 numeroInicial(const QString &texto)
{
    static const QRegularExpression numero(QStringLiteral("^\\s*[-+]?\\d*\\.?\\d+"));
    const QRegularExpressionMatch m = numero.match(texto);
    return m.hasMatch() ? qint32(qRound(m.captured(0).toDouble())) : 0;
}

} // namespace

// While the server is talked to, the form paints, says so and takes no command.
class FrmEnviar::EsperaServidor
{
public:
    EsperaServidor(FrmEnviar &f, const QString &estado)
        : m_f(f)
        , m_controles{f.Frame1, f.Frame3, f.Frame5, f.frameWhatsapp, f.UtilKep1}
    {
        for (QWidget *w : m_controles) {
            m_habilitados.append(w->isEnabled());
            w->setEnabled(false);
        }
        m_f.AgregaEstado(estado);
    }
    ~EsperaServidor()
    {
        for (int i = 0; i < m_controles.size(); ++i)
            m_controles[i]->setEnabled(m_habilitados[i]);
    }

private:
    FrmEnviar &m_f;
    QList<QWidget *> m_controles;
    QList<bool> m_habilitados;
};

void FrmEnviar::esperaServidor(const QString &estado, const std::function<void()> &llamada)
{
    EsperaServidor espera(*this, estado);
    runInBackground(llamada);
}

void FrmEnviar::cmdSend_Click()
{
    // One send at a time: a second F2 while one runs is ignored.
    if (m_enviando)
        return;
    gModoEnvio = ChkAutomatico->isChecked() ? 1 : 0;
    if (trimBlanks(texto(2)).isEmpty()) {
        ui::msgBox(QStringLiteral("Debe informar el asunto del mensaje"), ui::Information,
                   QStringLiteral("Aviso al operador!"));
        txtfields[2]->setFocus();
        return;
    }
    EnviarTzMail();
}

bool FrmEnviar::EnviarTzMail()
{
    if (m_enviando)
        return false;
    // A list the "Para" box cut is told before anything is sent or saved.
    if (!aceptaParaRecortado())
        return false;
    m_enviando = true;
    m_registrado = false;
    bool resultado = true;
    const auto aviso = [this](const QString &texto) {
        if (!pSilencioso)
            ui::msgBox(texto, ui::Critical, Aviso);
    };
    // The send stops with the form open: the user can mend what was refused.
    const auto rehabilita = [this] {
        cmdSend->setEnabled(true);
        m_enviando = false;
    };

    try {
        const QString mensaje = texto(3);
        if (!esPrograma(instalacionCorreo::programaFacturacion()))
            GrabaDfg(QStringLiteral("UM_") + trimBlanks(gUsuarioActivo) + trimBlanks(exeName()),
                     QString(), mensaje, false, QStringLiteral("DATOS"), true, false);
        GrabarContacto(QString(), QString(), QString());

        PuertoCorreo = trimBlanks(Cfg(QStringLiteral("email_puerto")));
        qint32 puerto = numeroInicial(PuertoCorreo);
        QString host;
        const bool propio = instalacionCorreo::remitentesPropios().contains(
            UsuarioCorreo, Qt::CaseInsensitive);
        const bool hotmail = igual(ProveedorCorreo, QStringLiteral("Hotmail"));
        const bool gmail = igual(ProveedorCorreo, QStringLiteral("Gmail"));
        if (hotmail) {
            host = instalacionCorreo::servidorHotmail();
            if (puerto == 0)
                puerto = 25;
        } else if (gmail) {
            host = instalacionCorreo::servidorGmail();
            if (puerto == 0)
                puerto = 465;
        } else {
            host = OtroServidor;
            if (propio)
                puerto = 465;
        }

        if (igual(Cfg(QStringLiteral("eMail_Outlook")), QStringLiteral("SI"))) {
            EnviarDesdeOutLook();
        } else {
            TzEmail correo;
            m_correo = &correo;
            const auto sinCorreo = qScopeGuard([this] { m_correo = nullptr; });
            correo.setSinCifrado(!hotmail && !gmail && !propio
                                 && igual(trimBlanks(Cfg(QStringLiteral("eMail_SSL"))),
                                          QStringLiteral("NO")));
            correo.setCertificados(instalacionCorreo::certificados());
            correo.setEspera(instalacionCorreo::esperaServidorMs());
            bool conectado = false;
            esperaServidor(
                QStringLiteral("Conectando con el servidor de correo... (Esc detiene el envío)"),
                [&] { conectado = correo.Conectar(host, UsuarioCorreo, PasswordCorreo, puerto); });
            if (!conectado && correo.UltimoResultado().kind == smtp::Result::Stopped) {
                avisoDetenido(correo.UltimoError());
                m_enviando = false;
                return false;
            }
            if (!conectado) {
                const QString texto =
                    QStringLiteral("No se ha podido autenticar en el server SMTP con los "
                                   "parametros indicados\r\nVerifique los puertos habituales son: "
                                   "587 465 25 verifique tambien usuario y contraseña\r\ny vuelva "
                                   "a intentarlo");
                aviso(texto);
                RegistrarEnvio(true, texto, QString(), false);
                m_enviando = false;
                return false;
            }

            cmdSend->setEnabled(false);
            lstStatus->clear();
            const ui::WaitCursor ocupado;

            correo.Crear();
            const QString de = texto(0);
            const QString emailDe = trimBlanks(Cfg(QStringLiteral("email_de")));
            if (de.contains(u'@')) {
                correo.setRemitente(UsuarioCorreo);
                correo.setResponderA(de);
            } else if (!emailDe.isEmpty()) {
                correo.setRemitente(UsuarioCorreo);
                correo.setResponderA(emailDe);
            } else {
                ui::msgBox(QStringLiteral("Por favor escriba el Email De, y vuelva a intentar"),
                           ui::Information, Aviso);
                txtfields[0]->setFocus();
                rehabilita();
                return false;
            }

            const QString para = texto(1);
            QStringList destinatarios = trimBlanks(para) == SeleccionMultiple
                ? piezasLista(gCorreosSeleccionados.mid(1).join(u';'))
                : piezasLista(para);
            QString rechazada;
            for (const QString &direccion : destinatarios) {
                if (!correo.AgregarDestinatario(direccion)) {
                    rechazada = direccion;
                    break;
                }
            }
            if (destinatarios.isEmpty() || !rechazada.isEmpty()) {
                // The person must find the one address among many.
                const QString texto =
                    QStringLiteral("No se ha podido agregar los destinatarios el correo con los "
                                   "parametros indicados, verifiquelo y vuelva a intentarlo\r\n")
                    + (rechazada.isEmpty()
                           ? QStringLiteral("No hay ninguna dirección de correo en Para.")
                           : QStringLiteral("Esta dirección no es válida: ") + rechazada);
                aviso(texto);
                RegistrarEnvio(true, texto, QString(), false);
                rehabilita();
                return false;
            }

            correo.setMotivo(oracion(texto(2)));
            CuerpoHtml = sinAcentos(TextoAHtml(mensaje));
            if (!txtfields[3]->isHidden()) {
                correo.setMensajeTexto(mensaje);
                correo.setMensajeHTML(CuerpoHtml);
            } else if (!igual(ProveedorCorreo, QStringLiteral("Otro"))) {
                correo.setMensajeTexto(mensaje);
                correo.setMensajeHTML(mensaje);
            } else {
                const QStringList adjuntos = trimBlanks(txtAttach->text()).split(u';');
                if (adjuntos.size() > 1) {
                    const QFileInfo segundo(adjuntos[1]);
                    QString nombre = segundo.fileName().section(u'.', 0, 0);
                    QString extension = segundo.suffix();
                    bool mantiene = true;
                    uploadAdjuntoWeb(adjuntos[1], nombre, extension, mantiene, false, false);
                    QString fecha = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
                    QString resto = adjuntos[0].section(u'.', 1);
                    bool noMantiene = false;
                    uploadAdjuntoWeb(adjuntos[0], fecha, resto, noMantiene, false, false);
                }
                if (trimBlanks(LinkDocumento).isEmpty()) {
                    correo.setMensajeTexto(mensaje);
                    correo.setMensajeHTML(CuerpoHtml);
                } else {
                    const QString link = QStringLiteral("Adjunto link con la informacion: ")
                        + LinkDocumento;
                    correo.setMensajeTexto(link);
                    correo.setMensajeHTML(link);
                }
            }

            for (const QString &ruta : piezasLista(txtAttach->text())) {
                if (!correo.Adjuntar(ruta)) {
                    const QString texto =
                        QStringLiteral("No se ha podido Adjuntar al correo con los parametros "
                                       "indicados, verifiquelo y vuelva a intentarlo\r\nNo se "
                                       "encuentra o no se puede leer el archivo: ")
                        + ruta;
                    aviso(texto);
                    RegistrarEnvio(true, texto, QString(), false);
                    rehabilita();
                    return false;
                }
            }

            bool enviado = false;
            // The share sent, so that a slow send can be told from a stuck one.
            QTimer avance;
            connect(&avance, &QTimer::timeout, this, [&] {
                const qint64 total = correo.bytesTotales();
                if (total > 0)
                    MuestraProgreso(
                        qint32(qMin<qint64>(100, correo.bytesEnviados() * 100 / total)));
            });
            MuestraProgreso(0);
            avance.start(200);
            esperaServidor(
                QStringLiteral("Enviando el correo, aguarde por favor... (Esc detiene el envío)"),
                [&] { enviado = correo.Enviar(); });
            avance.stop();
            if (!enviado && correo.UltimoResultado().kind == smtp::Result::Stopped) {
                avisoDetenido(correo.UltimoError());
                rehabilita();
                return false;
            }
            if (!enviado) {
                // The person learns what failed and keeps what was typed, to mend it.
                AgregaEstado(QStringLiteral("No se envió: ") + correo.UltimoError());
                AvisoEnvioFallido(correo.UltimoError());
                rehabilita();
                return false;
            }
            const smtp::Result &hecho = correo.UltimoResultado();
            AvisoEnvioCorrecto(hecho.batches < 2
                                   ? QString()
                                   : QStringLiteral("El servidor de correo acepta hasta %1 "
                                                    "destinatarios por mensaje: se envió a los "
                                                    "%2 en %3 envíos.")
                                         .arg(hecho.batchLimit)
                                         .arg(hecho.recipients)
                                         .arg(hecho.batches));
        }
    } catch (const ui::ProgramEnded &) {
        m_enviando = false;
        throw;
    } catch (const ado::Exception &e) {
        errorDeEnvio(e.error());
        rehabilita();
        return false;
    } catch (const std::exception &e) {
        ado::Error error;
        error.number = 5;
        error.description = QString::fromLocal8Bit(e.what());
        errorDeEnvio(error);
        rehabilita();
        return false;
    }
    finComun();
    return resultado;
}

void FrmEnviar::finComun()
{
    EnvioManual = false;
    cmdSend->setEnabled(true);
    pSalir = true;
    if (MostrarAntes) {
        if (!trimBlanks(texto(0)).isEmpty() && trimBlanks(Cfg(QStringLiteral("email_de"))).isEmpty())
            GrabaDfg(QStringLiteral("email_de"), texto(0), QString(), false,
                     QStringLiteral("DATOS"), true, false);
    }
    m_enviando = false;
    descarga();
}

void FrmEnviar::errorDeEnvio(const ado::Error &error)
{
    QString texto;
    QString titulo = QStringLiteral(" No se envió el correo ");
    bool siempre = false;
    switch (error.number) {
    case TzEmail::ErrorCuenta:
        texto = QStringLiteral("Los datos de cuenta no son correctos. Por favor verifique la "
                               "configuración de su Cuenta");
        titulo = QStringLiteral("Aviso al Operador");
        break;
    case TzEmail::ErrorSinConexion:
        // The library names the server and port, or the host, and what to check.
        texto = error.description.isEmpty()
            ? QStringLiteral(" No hay conexión a internet. Proceso cancelado.")
            : error.description;
        titulo = QStringLiteral("Error al enviar correo");
        break;
    case TzEmail::ErrorFaltanDatos:
        texto = QStringLiteral("Faltan Datos. Verifique su Configuracion");
        titulo = QStringLiteral("Error al enviar correo");
        siempre = true;
        break;
    case TzEmail::ErrorClave:
        texto = QStringLiteral("La dirección de correo y/o la contraseña\r\nno son correctas.");
        break;
    default:
        texto = error.description;
        titulo = QStringLiteral(" No se envió el correo. ");
    }
    if (!pSilencioso || siempre)
        ui::msgBox(texto, ui::Critical, titulo);
    // Every failed send leaves its row, with what went wrong.
    if (!m_registrado)
        RegistrarEnvio(true, texto, QString(), false);
}

void FrmEnviar::AvisoEnvioCorrecto(const QString &detalle)
{
    RegistrarEnvio(false, QString(), QString(), false);
    if (!IdEvento.isEmpty()) {
        lblProgress->clear();
        hide();
        return;
    }
    // A send that took several batches says so even to many chosen addresses.
    if (gCorreosSeleccionados.size() - 1 > 1 && detalle.isEmpty()) {
        lblProgress->clear();
        return;
    }
    if (!pSilencioso) {
        if (!detalle.isEmpty())
            AgregaEstado(detalle);
        MostrarMsgTemporal(QStringLiteral("Mensaje Enviado correctamente")
                               + (detalle.isEmpty() ? QString() : QStringLiteral("\r\n") + detalle),
                           ui::Information, QStringLiteral("Aviso del mail"),
                           detalle.isEmpty() ? 2 : 5);
    }
    lblProgress->clear();
}

void FrmEnviar::preguntaDetener()
{
    // Only the library's send can be stopped; the outside program ends by its own limit.
    if (!m_correo || m_correo->detenido() || m_preguntando)
        return;
    m_preguntando = true;
    const int respuesta = ui::msgBox(
        QStringLiteral("Se está enviando el correo. ¿Detiene el envío?\r\nSe le dirá qué se "
                       "envió y qué no."),
        ui::YesNo + ui::Question + ui::DefaultButton2, Aviso);
    m_preguntando = false;
    // The send may have ended while the question was open.
    if (respuesta == ui::AnswerYes && m_correo && m_enviando) {
        m_correo->detener();
        AgregaEstado(QStringLiteral("Deteniendo el envío..."));
    }
}

void FrmEnviar::avisoDetenido(const QString &texto)
{
    AgregaEstado(texto);
    if (!pSilencioso)
        ui::msgBox(texto, ui::Information, QStringLiteral("Envío detenido"));
    lblProgress->setText(QStringLiteral("%"));
    RegistrarEnvio(true, texto, QString(), false);
}

void FrmEnviar::AvisoEnvioFallido(const QString &motivo)
{
    // What the mail server refused is always told, whoever opened the form; the outside
    // program's failure is told by its own error box.
    if (!trimBlanks(motivo).isEmpty())
        MuestraErrorEnvio(motivo, true);
    else
        MuestraErrorEnvio(QStringLiteral("No se pudo enviar el correo, verifique la "
                                         "configuracion de la cuenta"));
}

void FrmEnviar::MuestraErrorEnvio(const QString &texto, bool siempre)
{
    if ((MostrarAntes || siempre) && !pSilencioso)
        ui::msgBox(QStringLiteral("El envío del Email falló por las posibles razones:: \r\n")
                       + texto,
                   ui::OkOnly, QApplication::applicationName());
    lblProgress->clear();
    cmdSend->setEnabled(true);
    RegistrarEnvio(true, texto, QString(), false);
}

void FrmEnviar::MuestraProgreso(qint32 porcentaje)
{
    lblProgress->setText(QString::number(porcentaje) + u'%');
}

void FrmEnviar::AgregaEstado(const QString &texto)
{
    lstStatus->addItem(texto);
    lstStatus->setCurrentRow(lstStatus->count() - 1);
    lstStatus->clearSelection();
}
