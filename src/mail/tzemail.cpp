#include "mail/tzemail.h"

#include "platform/ado/exception.h"

#include <QFileInfo>

namespace {

const QString Fuente = QStringLiteral("TzEmail");

} // namespace

bool TzEmail::Conectar(const QString &host, const QString &usuario, const QString &clave,
                       qint32 puerto)
{
    m_servidor.host = host.trimmed();
    m_servidor.user = usuario.trimmed();
    m_servidor.password = clave;
    m_servidor.port = puerto > 0 ? puerto : 25;
    if (m_servidor.port == 465)
        m_servidor.security = smtp::Security::Implicit;
    else
        m_servidor.security = m_sinCifrado ? smtp::Security::None : smtp::Security::StartTls;
    if (m_servidor.host.isEmpty())
        throw ado::Exception(ErrorFaltanDatos, QStringLiteral("Falta el servidor SMTP"), Fuente);
    const smtp::Result resultado = smtp::checkLogin(m_servidor, &m_vigilancia);
    m_resultado = resultado;
    m_ultimoError = resultado.error;
    if (resultado.kind == smtp::Result::LoginRefused || resultado.kind == smtp::Result::Refused
        || resultado.kind == smtp::Result::Stopped)
        return false;
    if (!resultado.ok())
        eleva(resultado);
    return true;
}

bool TzEmail::Crear()
{
    m_mensaje = smtp::Message();
    m_ultimoError.clear();
    return true;
}

bool TzEmail::AgregarDestinatario(const QString &direccion)
{
    if (!smtp::isAddress(direccion.trimmed()))
        return false;
    m_mensaje.to.append(direccion.trimmed());
    return true;
}

bool TzEmail::Adjuntar(const QString &ruta)
{
    const QFileInfo archivo(ruta.trimmed());
    if (ruta.trimmed().isEmpty() || !archivo.isFile() || !archivo.isReadable())
        return false;
    m_mensaje.attachments.append(archivo.absoluteFilePath());
    return true;
}

bool TzEmail::Enviar()
{
    if (m_mensaje.to.isEmpty() || m_mensaje.from.isEmpty())
        throw ado::Exception(ErrorFaltanDatos, QStringLiteral("Faltan remitente o destinatarios"),
                             Fuente);
    m_vigilancia.sent = 0;
    m_vigilancia.total = 0;
    const smtp::Result resultado = smtp::send(m_servidor, m_mensaje, &m_vigilancia);
    m_resultado = resultado;
    m_ultimoError = resultado.error;
    if (resultado.ok())
        return true;
    // After some batches went, its words tell what went: no kind may stand for them.
    if (resultado.recipients > 0)
        return false;
    switch (resultado.kind) {
    case smtp::Result::Refused:
    case smtp::Result::Invalid:
    case smtp::Result::Stalled:
    case smtp::Result::Unconfirmed:
    case smtp::Result::Dropped:
    case smtp::Result::Stopped:
    case smtp::Result::TlsFailed:
    case smtp::Result::Other:
        return false;
    default:
        break;
    }
    eleva(resultado);
}

void TzEmail::eleva(const smtp::Result &resultado) const
{
    switch (resultado.kind) {
    case smtp::Result::NoConnection:
        throw ado::Exception(ErrorSinConexion, resultado.error, Fuente);
    case smtp::Result::LoginRefused:
        throw ado::Exception(ErrorClave, resultado.error, Fuente);
    case smtp::Result::Malformed:
        throw ado::Exception(ErrorCuenta, resultado.error, Fuente);
    default:
        throw ado::Exception(qint32(0x80040000 + 500), resultado.error, Fuente);
    }
}
