#include "database/db_dll.h"

#include "platform/shell/shell.h"
#include "platform/ui/dialogs.h"
#include "errors/errorhandler.h"
#include "database/databaseui.h"
#include "database/pausa.h"
#include "database/db_dll_seam.h"

#include <QCoreApplication>

#include <cmath>

namespace {

std::function<void(int)> &waitHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// One reconnection window for the run: a second series waits for the first to end.
bool reconnecting = false;

const QString TitleTag = QStringLiteral(" Aviso al operador!!! - 5 ");

} // namespace

void setEsperaReconexion(std::function<void(int ms)> wait)
{
    waitHook() = std::move(wait);
}

void DB_Dll::esperar(int ms)
{
    if (waitHook())
        waitHook()(ms);
    else
        Pausa(qint16(ms));
}

QVariant DB_Dll::ArchivoErrores() const
{
    return QVariant(m_logErr);
}

void DB_Dll::setArchivoErrores(const QVariant &value)
{
    m_logErr = value.toString();
}

QString DB_Dll::rutaLog() const
{
    if (!m_logErr.isEmpty())
        return QString(m_logErr).replace(u'\\', u'/');
    return errorlog::logPathIn(shell::writableProgramFolder());
}

int DB_Dll::TratamientoErrores(const ado::Error &CodErr, int Botones,
                               const std::optional<QString> &Rutina)
{
    return errorlog::showAndLog(CodErr, Botones, Rutina, TitleTag, rutaLog());
}

void DB_Dll::anotarError(const ado::Error &error, const QString &rutina, int respuesta) const
{
    errorlog::writeLine(rutaLog(), rutina, error, respuesta);
}

void DB_Dll::cuentaFalla(const ado::Error &error)
{
    ++m_fallas;
    m_ultimaFalla = error;
}

int DB_Dll::atiende(const ado::Error &error, const QString &rutina,
                    const std::function<int()> &pregunta) const
{
    if (!m_desatendido)
        return pregunta();
    anotarError(error, rutina, ui::AnswerIgnore);
    return ui::AnswerIgnore;
}

// A call counts once, with its first failure: the steps after a passed-over one (reading a
// recordset that did not open) fail for the same cause, and so does a look-up whose own query
// already counted its failure.
std::function<int(const ado::Error &)>
DB_Dll::contando(std::function<int(const ado::Error &)> handler)
{
    return [this, handler = std::move(handler), inicio = m_fallas](const ado::Error &error) {
        const int respuesta = handler(error);
        if (respuesta != ui::AnswerRetry && m_fallas == inicio)
            cuentaFalla(error);
        return respuesta;
    };
}

bool DB_Dll::preguntaConexionPerdida() const
{
    const QString crlf = QStringLiteral("\r\n");
    const QString texto = crlf + crlf + crlf
        + QStringLiteral("Se perdio la conexion con la base de datos ") + principal().gDBName()
        + crlf + QStringLiteral(" Servidor ") + principal().gServidor() + crlf + crlf
        + QStringLiteral("Elija SI para reintentar conectarse") + crlf
        + QStringLiteral("Elija NO para cerrar la aplicacion") + crlf + crlf + crlf;
    return ui::msgBox(texto, int(ui::YesNo) + ui::Critical, QStringLiteral("AVISO AL OPERADOR"))
        == ui::AnswerYes;
}

// Only a connection that can no longer be used counts as lost: an ordinary failure reported
// with a generic number (a busy database, an ambiguous column) is the caller's to show, since
// reconnecting would drop an open transaction and run into the same failure again.
bool DB_Dll::conexionPerdida(const ado::Error &error, const ado::Connection &conexion)
{
    if (error.number != ado::errc::ObjectClosed && error.number != ado::errc::ConnectionUnusable
        && error.number != ado::errc::Fail)
        return false;
    return error.sqlState.startsWith(QLatin1String("08"))
        || error.nativeError == ado::native::BrokenConnection
        || conexion.state() != ado::adStateOpen;
}

// Contador counts the silent reconnects of the failing step and is reset by the caller when
// the step is over: a step that fails again after two of them leads to the question.
qint32 DB_Dll::EvaluaErrorConexion(const ado::Error &error, const ado::Connection &conexion,
                                   qint16 &Contador, const QString &Rutina)
{
    if (!conexionPerdida(error, conexion))
        return 0;
    if (Contador < 2) {
        ++Contador;
        if (ReintentaConectar())
            return 1;
    }
    if (m_preguntando || reconnecting || m_desatendido)
        return 0;
    int respuesta = 0;
    {
        m_preguntando = true;
        struct Clear { bool &flag; ~Clear() { flag = false; } } clear{m_preguntando};
        respuesta = ui::msgBox(
            QStringLiteral("SE PERDIÓ LA CONEXION CON EL SERVIDOR. (") + principal().gServidor()
                + QStringLiteral(") \r\n\r\n¿Querés que intentemos reconectar (Sí) \r\n"
                                 "o cerrar la aplicación (No)?"),
            int(ui::YesNo) + ui::Critical, QStringLiteral("Conexión a la base de datos"));
    }
    if (respuesta == ui::AnswerYes && DialogoReconexion(10, Rutina)) {
        Contador = 0;
        return 1;
    }
    return 2;
}

bool DB_Dll::DialogoReconexion(qint16 Intentos, const QString &Mensaje)
{
    reconnecting = true;
    const auto &crear = databaseUi().ventanaReconexion;
    std::unique_ptr<VentanaReconexion> ventana = crear ? crear() : nullptr;
    struct Unload
    {
        std::unique_ptr<VentanaReconexion> &window;
        ~Unload()
        {
            reconnecting = false;
            window.reset();
        }
    } unload{ventana};
    const auto cancelado = [&] { return ventana && ventana->cancelado(); };
    const auto reintentar = [&] { return ventana && ventana->reintentar(); };

    bool resultado = false;
    for (;;) {
        if (ventana)
            ventana->iniciaSerie(QStringLiteral("Intentando reconectar con el servidor...\n")
                                 + Mensaje);
        QCoreApplication::processEvents();
        for (int i = 1; i <= Intentos; ++i) {
            if (cancelado() || reintentar())
                break;
            if (ventana)
                ventana->intento(int(std::lround(i * 100.0 / Intentos)), i == Intentos);
            QCoreApplication::processEvents();
            if (ReintentaConectar()) {
                resultado = true;
                break;
            }
            esperar(500);
            QCoreApplication::processEvents();
        }
        if (cancelado() || gOpenFlag || !ventana)
            return resultado;
        Intentos = 10;
    }
}
