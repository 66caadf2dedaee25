#include "replication/conexiones.h"

#include "base/blanks.h"
#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/extraeservidor.h"
#include "errors/errorhandler.h"
#include "errors/steps.h"
#include "replication/instalacionreplicacion.h"
#include "settings/config.h"
#include "settings/globals.h"

#include <QCoreApplication>

namespace {

constexpr int OperacionSobreObjetoCerrado = 3704;
constexpr int ReintentarCancelar = 5 + 16;

// A remote-connection setting; one missing (or blank) is created with its default.
QString ajusteRemoto(const QString &clave, const QString &defecto)
{
    QString valor = trimBlanks(CfgKQ(clave));
    if (valor.isEmpty()) {
        GrabaCfgKQ(clave, defecto, QString(), false, QStringLiteral("DATOS"), true);
        valor = trimBlanks(defecto);
    }
    return valor;
}

// The remote login password: a stored one is used, a missing one is the installation's, held
// in memory only, so that no password is written in clear into the shared settings.
QString claveRemota(const QString &clave)
{
    const QString guardada = trimBlanks(CfgKQ(clave));
    return guardada.isEmpty() ? trimBlanks(instalacionReplicacion::claveRemota()) : guardada;
}

void cerrar(DB_Dll &db)
{
    if (db.gOpenFlag) {
        if (db.gCnn.state() == ado::adStateOpen)
            db.gCnn.close();
        db.gOpenFlag = false;
    }
}

bool abrir(DB_Dll &db, const QString &servidor, const QString &base, const QString &usuario,
           const QString &clave)
{
    db.setProveedor(DB_Dll::pSQLOLEDB());
    db.setServidor(ExtraeServidor(trimBlanks(servidor)));
    db.setDBName(trimBlanks(base));
    db.setUsuario(trimBlanks(usuario));
    db.setUserPassWord(trimBlanks(clave));
    QCoreApplication::processEvents();
    db.OpenServerADODB(false, ado::adUseClient, QString(), true, false);
    return db.gOpenFlag;
}

void listo(DB_Dll &db)
{
    db.gCnn.setDefaultDatabase(db.gDBName());
    db.gCnn.setCommandTimeout(360);
}

// The state of a terminal after its reach test. The detection time is the server's own clock,
// so it never depends on the workstation's date format.
void anotaTerminal(const QString &terminal, bool conectado)
{
    const QString donde = QStringLiteral(" WHERE CODIGO = ") + DB_Dll::textLiteral(terminal);
    if (conectado) {
        gDB_Dll().EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1") + donde);
        return;
    }
    gDB_Dll().EjecutaConsultaSQL(
        QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = GETDATE()")
        + donde);
    const QString programa = exeName();
    QString pendientes;
    if (instalacionReplicacion::programasClientes().contains(programa, Qt::CaseInsensitive))
        pendientes = QStringLiteral("PEND_CLIENTES = 1, PEND_PROVEEDORES = 1");
    else if (instalacionReplicacion::programasTablas().contains(programa, Qt::CaseInsensitive))
        pendientes = QStringLiteral("PEND_TABLAS = 1");
    else if (instalacionReplicacion::programasArticulos().contains(programa,
                                                                    Qt::CaseInsensitive))
        pendientes = QStringLiteral("PEND_ARTICULOS = 1, PEND_PRECIOS = 1");
    if (!pendientes.isEmpty())
        gDB_Dll().EjecutaConsultaSQL(QStringLiteral("UPDATE V_TA_TPV SET ") + pendientes + donde);
}

} // namespace

QString claveGrupo()
{
    const QString guardada = trimBlanks(Cfg(QStringLiteral("GRP_Password")));
    if (!guardada.isEmpty())
        return gUtil().DecodificaTexto(guardada);
    return instalacionReplicacion::claveGrupo();
}

bool ConectaBaseRemota(QString &Servidor, QString &Base, QString &Usuario, QString &Clave,
                       QString &Terminal, QString &Puerto, bool Indistinto)
{
    if (trimBlanks(Puerto) == u"3306")
        return false;

    Steps steps(
        [](const ado::Error &error) {
            if (error.number == OperacionSobreObjetoCerrado)
                return 5;
            return ManejaError(error, ReintentarCancelar, QStringLiteral("Conexion Base Remota"));
        },
        Steps::RetryIgnore);
    DB_Dll &remota = gDB_DllRemota();
    bool conectada = false;
    steps.run([&] { cerrar(remota); });

    if (trimBlanks(Servidor).isEmpty()) {
        QString servidor, base, usuario, clave;
        steps.run([&] {
            servidor = ajusteRemoto(QStringLiteral("grServer"),
                                    instalacionReplicacion::servidorRemoto());
            base = ajusteRemoto(QStringLiteral("grdbname"), instalacionReplicacion::baseRemota());
            usuario = ajusteRemoto(QStringLiteral("gruser"),
                                   instalacionReplicacion::usuarioRemoto());
            clave = claveRemota(QStringLiteral("grpass"));
        });
        steps.run([&] {
            remota.gCnn.setCommandTimeout(gTimeOutEstadisticas);
            conectada = abrir(remota, servidor, base, usuario, clave);
        });
        if (!conectada && !steps.left()) {
            steps.run([&] {
                servidor = ajusteRemoto(QStringLiteral("grServer1"),
                                        instalacionReplicacion::servidorRemotoRespaldo());
                base = ajusteRemoto(QStringLiteral("grdbname1"),
                                    instalacionReplicacion::baseRemota());
                usuario = ajusteRemoto(QStringLiteral("gruser1"),
                                       instalacionReplicacion::usuarioRemoto());
                clave = claveRemota(QStringLiteral("grpass1"));
            });
            steps.run([&] {
                remota.gCnn.setCommandTimeout(gTimeOutEstadisticas);
                conectada = abrir(remota, servidor, base, usuario, clave);
            });
        }
        if (conectada)
            steps.run([&] { listo(remota); });
        return conectada && !steps.left();
    }

    steps.run([&] { conectada = abrir(remota, Servidor, Base, Usuario, Clave); });
    if (steps.left())
        return false;
    if (conectada)
        steps.run([&] { listo(remota); });
    if (!trimBlanks(Terminal).isEmpty())
        steps.run([&] { anotaTerminal(Terminal, conectada); });
    return conectada && !steps.left();
}

void ConectaGrupo(QString &Servidor, QString &Base, QString &Usuario, QString &Clave)
{
    if (Servidor.isEmpty())
        Servidor = Cfg(QStringLiteral("GRP_Server"));
    if (Base.isEmpty())
        Base = Cfg(QStringLiteral("GRP_Base"));
    if (Usuario.isEmpty())
        Usuario = Cfg(QStringLiteral("GRP_User"));
    if (Clave.isEmpty())
        Clave = claveGrupo();

    DB_Dll &grupo = gDB_DllGrupo();
    cerrar(grupo);
    const qsizetype dosPuntos = Servidor.indexOf(u':');
    grupo.setServidor(dosPuntos >= 0 ? Servidor.left(dosPuntos) : Servidor);
    grupo.setDBName(Base);
    grupo.setUsuario(Usuario);
    grupo.setUserPassWord(Clave);
    grupo.OpenServerADODB(false, ado::adUseClient, QString(), true, true);
}
