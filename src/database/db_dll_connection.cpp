#include "database/db_dll.h"
#include "database/archivobase.h"

#include "platform/ado/exception.h"
#include "platform/text/numbertext.h"
#include "platform/ui/dialogs.h"
#include "base/blanks.h"
#include "errors/errorhandler.h"
#include "database/databaseui.h"
#include "database/funcionesbase.h"
#include "database/indicesbase.h"
#include "database/session.h"
#include "base/programfolders.h"
#include "errors/steps.h"
#include "database/vorncmddlg.h"
#include "base/vornutil.h"

namespace {

const QString OracleProvider = QStringLiteral("OraOLEDB.Oracle.1");

} // namespace

DB_Dll::DB_Dll(DB_Dll *principal)
    : m_principal(principal)
{
}

DB_Dll::~DB_Dll() = default;

DB_Dll &DB_Dll::principal() const
{
    return m_principal ? *m_principal : const_cast<DB_Dll &>(*this);
}

VornCmdDlg &DB_Dll::CmdDlg()
{
    if (!m_cmdDlg)
        m_cmdDlg = std::make_unique<VornCmdDlg>();
    return *m_cmdDlg;
}

VornUtil &DB_Dll::util() const
{
    if (!m_util)
        m_util = std::make_unique<VornUtil>();
    return *m_util;
}

ado::ConnectionInfo DB_Dll::sqlServerConnection(const QString &provider,
                                               const QString &server,
                                               const QString &database, const QString &user,
                                               const QString &password,
                                               const QString &extra)
{
    ado::ConnectionInfo info = ado::parseConnectionString(
        QStringLiteral("PROVIDER=") + provider + QStringLiteral(";Server=") + server
        + QStringLiteral(";Database=") + database + u';' + extra);
    info.setLogin(user, password);
    return info;
}

QString DB_Dll::oracleConnectionText(const QString &database, const QString &user,
                                     const QString &password)
{
    return QStringLiteral("Provider=") + OracleProvider + QStringLiteral(";Data Source=")
        + database + QStringLiteral(";User Id=") + user + QStringLiteral(";Password=")
        + password + u';';
}

ado::ConnectionInfo DB_Dll::armarConexion() const
{
    if (!m_servidor.contains(u'#'))
        return sqlServerConnection(pSQLOLEDB(), m_servidor, m_dbName, m_usuario, m_userPassWord,
                                   QStringLiteral("Connect Timeout=5;") + m_extended);
    ado::ConnectionInfo info = ado::parseConnectionString(
        QStringLiteral("Provider=") + OracleProvider + QStringLiteral(";Data Source=") + m_dbName
        + u';');
    info.setLogin(m_usuario, m_userPassWord);
    return info;
}

void DB_Dll::setConnString(const QString &text)
{
    m_conexion = text.isEmpty() ? ado::ConnectionInfo() : ado::parseConnectionString(text);
}

void DB_Dll::olvidaConexion()
{
    for (QString *valor : {&m_proveedor, &m_dsn, &m_servidor, &m_dbName, &m_usuario,
                           &m_userPassWord, &m_extended, &m_logErr})
        valor->clear();
    m_conexion = ado::ConnectionInfo();
    m_acceso.reset();
}

void DB_Dll::setAccesoUsuario(const QString &usuario, const QString &clave)
{
    m_acceso = std::make_pair(usuario, clave);
}

QString DB_Dll::usuarioAcceso() const
{
    return m_acceso ? m_acceso->first : gUsuarioActivo;
}

QString DB_Dll::claveAcceso() const
{
    return m_acceso ? m_acceso->second : gClaveUsuario;
}

DB_Dll::Acceso DB_Dll::accesoOfrecido() const
{
    Acceso inicial;
    inicial.TxtDbName = m_dbName;
    inicial.TxtServidor = m_servidor;
    inicial.TxtUserId = usuarioAcceso();
    inicial.TxtUserPassword = claveAcceso();
    return inicial;
}

bool DB_Dll::pedirParametros()
{
    const auto &dialogo = databaseUi().dialogoAcceso;
    const Acceso respuesta = dialogo ? dialogo(accesoOfrecido()) : Acceso();
    if (!respuesta.Aceptar) {
        gOpenFlag = false;
        return false;
    }
    gOpenFlag = true;
    setAccesoUsuario(respuesta.TxtUserId, respuesta.TxtUserPassword);
    m_dbName = respuesta.TxtDbName;
    m_servidor = respuesta.TxtServidor;
    m_usuario = respuesta.TxtDbName;   // the login is named after the database
    m_userPassWord = databaseUi().claveLoginBase ? databaseUi().claveLoginBase() : QString();
    if (respuesta.CboPlataformaDB > 0) {
        m_proveedor = OracleProvider;
        if (!m_servidor.contains(u'#'))
            m_servidor += u'#';
    } else {
        m_proveedor = pSQLOLEDB();
    }
    return true;
}

QString DB_Dll::consejoConexion() const
{
    const ado::Error &e = gCnn.errors().item(0);
    const QString cr = QStringLiteral("\r");
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral(" Estado de Sql: ") + e.sqlState + cr
        + QStringLiteral("Numero de Error: ") + QString::number(e.number) + cr
        + QStringLiteral("Descripcion: ") + e.description + cr
        + QStringLiteral("Codigo Nativo: ") + QString::number(e.nativeError) + cr + crlf
        + QStringLiteral("Nombre de Proceso: ") + exeName() + cr + crlf + crlf
        + QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + crlf
        + QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el "
                         "nombre de la instancia, por ejemplo : ")
        + principal().gServidor() + QStringLiteral("\\VORNKEP") + crlf
        + QStringLiteral("3. Verifique si el inicio de sesion para el usuario ")
        + usuarioAcceso() + QStringLiteral(" existe") + crlf + crlf + crlf
        + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

void DB_Dll::rechazaArchivoInservible()
{
    // An empty file would open as an empty database and be written into; one that cannot be
    // read would be named read-only by the engine. Refused before the engine sees it.
    if (m_conexion.kind != ado::ConnectionInfo::Sqlite)
        return;
    const QString problema = archivobase::problema(m_conexion.database);
    if (problema.isEmpty())
        return;
    gCnn.errors().clear();
    throw ado::Exception(ado::Error{ado::errc::Fail, problema, QString(), QStringLiteral("42000"),
                                    ado::native::CannotOpenDatabase});
}

QString DB_Dll::avisoSoloLectura() const
{
    if (m_conexion.kind != ado::ConnectionInfo::Sqlite || gCnn.state() != ado::adStateOpen)
        return QString();
    return archivobase::soloLectura(m_conexion.database);
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, qint32 lCursor, const QString &ConnString,
                             bool ValidaAdmin, bool MuestraError)
{
    registraFuncionesBase();
    registraIndicesBase();
    gOpenFlag = true;
    m_falloApertura = ado::Error();
    if (m_proveedor.isEmpty())
        m_proveedor = pSQLOLEDB();
    if (trimBlanks(ConnString).isEmpty())
        m_conexion = armarConexion();
    else
        setConnString(ConnString);
    if (PideParametrosSQL) {
        if (!pedirParametros())
            return;
        m_conexion = armarConexion();
    }

    // The failure handling of this method; the answer says whether to run the step again.
    bool reabierto = false;
    bool salir = false;
    const auto falla = [&](const ado::Error &error) {
        m_falloApertura = error;
        // Opening an open connection: close it and open once more, without a word. (This
        // layer also lists its own errors, so the list does not tell this case apart.)
        if (error.number == ado::errc::ObjectOpen && !reabierto) {
            reabierto = true;
            try {
                gCnn.close();
            } catch (const ado::Exception &) {
            }
            return int(ui::AnswerRetry);
        }
        if (!MuestraError || gCnn.errors().isEmpty()) {
            if (MuestraError)
                ui::msgBox(error.description, ui::OkOnly);
            else
                gOpenFlag = false;
            salir = true;
            return int(ui::AnswerAbort);
        }
        const int respuesta = ui::msgBox(consejoConexion(), int(ui::YesNo) + ui::Critical,
                                         QStringLiteral(" Error de Conexion a Base de Datos"));
        if (respuesta == ui::AnswerYes) {
            gCnn.errors().clear();
            if (!pedirParametros()) {
                salir = true;
                return int(ui::AnswerAbort);
            }
            m_conexion = armarConexion();
            return int(ui::AnswerRetry);
        }
        gOpenFlag = false;
        salir = true;
        return int(ui::AnswerAbort);
    };

    Steps steps(falla, Steps::Retry);
    steps.run([&] {
        gCnn.setConnectionTimeout(3);
        gCnn.setCursorLocation(lCursor);
        rechazaArchivoInservible();
        gCnn.open(m_conexion);
    });
    if (!salir) {
        steps.run([&] {
            if (!ValidaAdmin) {
                gEsAdmin = true;
                return;
            }
            if (trimBlanks(m_dbName).isEmpty())
                return;
            gCnn.setDefaultDatabase(m_dbName);
            if (!principal().ExisteTablaDB(QStringLiteral("TA_USUARIOS")))
                return;
            if (!MuestraError) {
                gEsAdmin = true;
                return;
            }
            const QVariant admin = DatosTabla(QStringLiteral("ta_usuarios"), usuarioAcceso(),
                                              QStringLiteral("Administrador"),
                                              QStringLiteral("nombre"), ado::adBSTR, QString(),
                                              true, false);
            // A bit column reads as a Boolean, whose text is not a number.
            const QString texto = admin.toString();
            gEsAdmin = text::leadingNumber(texto) == 1 || texto == util().TextoDeCampo(true);
        });
    }
    // A connection that did not open never reads as usable, whatever was shown meanwhile.
    if (gCnn.state() != ado::adStateOpen)
        gOpenFlag = false;
}

void DB_Dll::OpenLocalADODB(const QString &ConnString, const QString &CadenaID,
                            const QString &CadenaPWD)
{
    const auto elegirArchivo = [&] {
        if (!trimBlanks(m_dbName).isEmpty())
            return true;
        VornCmdDlg &dlg = CmdDlg();
        dlg.DialogTitle = QStringLiteral("Buscar Base de Datos");
        dlg.Filter = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
        dlg.ShowOpen();
        if (dlg.Cancelado)
            return false;
        m_dbName = dlg.FileName;
        return true;
    };

    QString atributoClave;
    bool claveGuardadaUsada = false;
    if (!elegirArchivo())
        return;
    for (;;) {
        QString texto = !ConnString.isEmpty()
            ? ConnString
            : QStringLiteral("PROVIDER=") + m_proveedor + u';' + QStringLiteral("Data Source =")
                + m_dbName + u';' + CadenaID + u'=' + m_usuario + u';' + CadenaPWD + u'='
                + m_userPassWord + u';' + m_extended;
        texto += atributoClave;
        try {
            gCnn.open(texto, QString(), QString(), -1);
            setConnString(texto);
            return;
        } catch (const ado::Exception &e) {
            const QString estado = gCnn.errors().isEmpty() ? QString()
                                                           : gCnn.errors().item(0).sqlState;
            if (estado == u"3024" || estado == u"3051" || estado == u"3044") {
                m_dbName.clear();
                if (!elegirArchivo())
                    return;
                continue;
            }
            // A stored password that is refused again is not offered a second time.
            const bool usarGuardada = gIgnoraPassWord.toBool() && !claveGuardadaUsada;
            if (estado == u"3031" && (usarGuardada || !gIgnoraPassWord.toBool())) {
                if (usarGuardada) {
                    claveGuardadaUsada = true;
                    atributoClave = QStringLiteral("Jet OLEDB:Database Password=")
                        + m_userPassWord + u';';
                } else {
                    bool aceptado = true;
                    const QString clave = ui::dialogs().inputBox(
                        QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"),
                        QString(), &aceptado);
                    if (!aceptado)
                        return;
                    atributoClave = QStringLiteral(" Jet OLEDB:Database Password=") + clave
                        + u';';
                }
                continue;
            }
            ui::msgBox(QString::number(e.number()) + QStringLiteral("  ") + e.description(),
                       ui::Critical);
            return;
        }
    }
}

bool DB_Dll::AsegurarConexion()
{
    const auto falla = [&](const ado::Error &error) {
        switch (EvaluaErrorConexion(error, gCnn, m_reintentosAsegurar,
                                    QStringLiteral("AsegurarConexion"))) {
        case 1:
            return int(ui::AnswerRetry);
        case 2:
            ui::terminate(0);
        case 0:
            return atiende(error, QStringLiteral("AsegurarConexion"), [&] {
                return TrataError(error, 18, QStringLiteral("AsegurarConexion"));
            });
        default:
            return 0;
        }
    };
    Steps steps(falla, Steps::Retry);
    const bool abierta = steps.run([&] {
        if (gCnn.state() != ado::adStateOpen)
            gCnn.open(m_conexion);
    });
    m_reintentosAsegurar = 0;
    if (!abierta)
        return false;
    gOpenFlag = gCnn.state() == ado::adStateOpen;
    return gOpenFlag;
}

bool DB_Dll::ReintentaConectar()
{
    gOpenFlag = false;
    try {
        if (gCnn.state() != ado::adStateClosed)
            gCnn.close();
    } catch (...) {
    }
    if (m_conexion.attributes.isEmpty())
        return false;
    ado::ConnectionInfo conexion = m_conexion;
    const bool conTiempo = conexion.attributes.contains(QStringLiteral("connect timeout"));
    if (!conTiempo) {
        conexion.attributes.insert(QStringLiteral("connect timeout"), QStringLiteral("5"));
        conexion.connectTimeout = 5;
        conexion.maskedText += QStringLiteral("Connect Timeout=5;");
    }
    try {
        gCnn.setConnectionTimeout(5);
        gCnn.setCommandTimeout(10);
        gCnn.open(conexion);
        gOpenFlag = gCnn.state() == ado::adStateOpen;
    } catch (...) {
        gOpenFlag = false;
    }
    return gOpenFlag;
}
