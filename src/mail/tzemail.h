#pragma once

#include "platform/mail/smtp.h"

#include <QString>
#include <QStringList>

// The family's mail library: log in to an SMTP server, compose one message (sender, reply-to,
// recipients, subject, plain and HTML bodies, attachments) and send it. Failures that the send
// form tells apart are raised as ado::Exception with the library's numbers; the others make
// the call return false. A certificate or TLS failure, a time-out and a dropped connection are
// told in their own words (the description of an error of another number), never as account
// data or a missing connection. A call in progress is followed (bytes sent of the whole) and
// stopped from another thread.
class TzEmail
{
public:
    static constexpr qint32 ErrorCuenta = 3749;                 // account data rejected
    static constexpr qint32 ErrorSinConexion = qint32(0x80040213);
    static constexpr qint32 ErrorFaltanDatos = qint32(0x8004020D);
    static constexpr qint32 ErrorClave = qint32(0x80040211);     // address or password

    // TLS: implicit on 465, otherwise STARTTLS is required unless `sinCifrado`.
    void setSinCifrado(bool sinCifrado) { m_sinCifrado = sinCifrado; }
    void setCertificados(const QString &archivo) { m_servidor.caFile = archivo; }
    // A server silent for this long is given up.
    void setEspera(int ms) { m_servidor.stallTimeoutMs = ms; }

    // True when the server accepted the login (a port of 0 is 25).
    bool Conectar(const QString &host, const QString &usuario, const QString &clave,
                  qint32 puerto);
    bool Crear();
    void setRemitente(const QString &direccion) { m_mensaje.from = direccion.trimmed(); }
    void setResponderA(const QString &direccion) { m_mensaje.replyTo = direccion.trimmed(); }
    // False for a text that is not one address.
    bool AgregarDestinatario(const QString &direccion);
    void setMotivo(const QString &asunto) { m_mensaje.subject = asunto; }
    void setMensajeTexto(const QString &texto) { m_mensaje.text = texto; }
    void setMensajeHTML(const QString &html) { m_mensaje.html = html; }
    // False for a path that is not a readable file.
    bool Adjuntar(const QString &ruta);
    bool Enviar();

    // Why the last call failed: what the server refused and its answer, a server that went
    // silent, or a message it never confirmed.
    QString UltimoError() const { return m_ultimoError; }
    // The last call's outcome: its kind, and how many recipients it reached in how many
    // batches.
    const smtp::Result &UltimoResultado() const { return m_resultado; }

    // From another thread, while Conectar or Enviar runs: the call ends within about a second
    // as stopped, and every later call ends the same way.
    void detener() { m_vigilancia.stop = true; }
    bool detenido() const { return m_vigilancia.stop; }
    qint64 bytesEnviados() const { return m_vigilancia.sent; }
    qint64 bytesTotales() const { return m_vigilancia.total; }
    const smtp::Message &mensaje() const { return m_mensaje; }

private:
    [[noreturn]] void eleva(const smtp::Result &resultado) const;

    smtp::Server m_servidor;
    smtp::Message m_mensaje;
    smtp::Watch m_vigilancia;
    smtp::Result m_resultado;
    bool m_sinCifrado = false;
    QString m_ultimoError;
};
