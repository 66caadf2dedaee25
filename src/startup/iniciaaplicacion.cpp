#include "startup/iniciaaplicacion.h"

#include "lookup/archivoconsultas.h"
#include "lookup/gclscons.h"
#include "platform/text/findfile.h"
#include "platform/text/numbertext.h"
#include "platform/ui/dialogs.h"
#include "printing/voucherdata/clavepuesto.h"
#include "printing/reports/gimpresion.h"
#include "printing/reports/vornimpresion.h"
#include "dataupdates/audit.h"
#include "base/blanks.h"
#include "errors/errorhandler.h"
#include "errors/passover.h"
#include "settings/globals.h"
#include "utilities/runtime.h"
#include "errors/runtimeerror.h"
#include "settings/snapshot.h"
#include "errors/steps.h"
#include "settings/vornini.h"
#include "base/vornutil.h"
#include "signon/abrebaseestadisticas.h"
#include "signon/accessdialog.h"
#include "signon/controlacceso.h"
#include "database/db_dll.h"
#include "platform/ado/indexregistry.h"
#include "signon/installation.h"
#include "signon/parametrossesion.h"
#include "signon/validausuario.h"
#include "startup/iniciofallido.h"
#include "sharedwindows/gdisplay.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>

namespace {

// The first open of a large file made before the program's indexes builds them for seconds:
// the start banner says so meanwhile.
void avisaPreparacion(bool preparando)
{
    bool cancelado = false;
    gDisplay().CartelMostrar(cancelado, preparando ? QStringLiteral("Preparando la base de datos…")
                                                   : QStringLiteral("Iniciando Aplicacion"));
}

const QString ArchivoIni = QStringLiteral("Zq418mt.INI");
const QString Rutina = QStringLiteral("IniciaAplicacion");
// ADO's "authentication failed", the number a sign-in that did not happen is logged with.
constexpr qint32 FalloAutenticacion = qint32(0x80040E4D);

// What the parameter string names to connect with, and who is to be signed in (until read:
// the session's user and password).
struct Conexion
{
    QString servidor;
    QString base;
    QString usuario;
    QString clave;
    QString usuarioActivo = gUsuarioActivo;
    QString claveUsuario = gClaveUsuario;
};

// An unexpected failure ends the program, never silently: one line in KQERR.LOG, one message
// and one line on standard error first.
[[noreturn]] void terminaPorError(const ado::Error &error)
{
    ManejaError(error, int(ui::OkOnly) + ui::Critical, Rutina);
    std::fprintf(stderr, "%s\n", lineaInicioFallido(error).toLocal8Bit().constData());
    ui::terminate(1);
}

// The start-up's error rule: the banner closes; an invalid argument (5) skips the step, any
// other error ends the program.
int reglaDeError(const ado::Error &error)
{
    gDisplay().CartelCerrar();
    if (error.number == runtimeerror::InvalidArgument)
        return ui::AnswerIgnore;
    terminaPorError(error);
}

Steps pasos()
{
    return Steps(&reglaDeError, Steps::Ignore);
}

// The workstation as the shared INI file names it: the print rows' key in capitals.
QString estacion()
{
    return ClavePuesto().toUpper();
}

QString lineaDeComandos()
{
    return QCoreApplication::arguments().mid(1).join(u' ');
}

// The values of the parameter string, each key its own step.
void leeParametros(const QString &p, Conexion &c)
{
    Steps steps = pasos();
    steps.run([&] {
        if (!readSessionParameter(p, QStringLiteral("@ParametroAdicional"),
                                  sesion().parametroAdicional))
            sesion().parametroAdicional.clear();
    });
    steps.run([&] {
        if (!readSessionParameter(p, QStringLiteral("@Menu"), sesion().menu))
            sesion().menu.clear();
    });
    steps.run([&] { readSessionParameter(p, QStringLiteral("@Server"), c.servidor); });
    steps.run([&] { readSessionParameter(p, QStringLiteral("@DbName"), c.base); });
    steps.run([&] { readSessionParameter(p, QStringLiteral("@Usuario"), c.usuario); });
    steps.run([&] {
        if (!readSessionParameter(p, QStringLiteral("@UsuarioLogeado"), c.usuarioActivo))
            c.usuarioActivo = trimBlanks(c.usuario);
    });
    steps.run([&] {
        if (trimBlanks(c.usuarioActivo).isEmpty())
            c.usuarioActivo = trimBlanks(c.usuario);
    });
    steps.run([&] {
        QString codificada;
        if (!readSessionParameter(p, QStringLiteral("@Password"), codificada))
            return;
        c.clave = gUtil().DecodificaTexto(codificada);
        c.claveUsuario = c.clave;
    });
    steps.run([&] {
        if (!readSessionParameter(p, QStringLiteral("@Caja"), sesion().caja))
            sesion().caja = QStringLiteral("1");
    });
    // An empty register (or one the reader could not take) is register 1 for the whole run:
    // the windows and the programs launched later are handed that.
    steps.run([&] {
        if (sesion().caja.isEmpty())
            sesion().caja = QStringLiteral("1");
    });
}

// What the parameter string left out, as a sentence ends it: "el servidor ni la base de datos".
QString faltantes(const Conexion &c)
{
    QStringList faltan;
    if (trimBlanks(c.servidor).isEmpty())
        faltan << QStringLiteral("el servidor");
    if (trimBlanks(c.base).isEmpty())
        faltan << QStringLiteral("la base de datos");
    if (trimBlanks(c.usuario).isEmpty())
        faltan << QStringLiteral("el usuario");
    const QString ultimo = faltan.isEmpty() ? QString() : faltan.takeLast();
    return faltan.isEmpty() ? ultimo
                            : faltan.join(QStringLiteral(", ")) + QStringLiteral(" ni ") + ultimo;
}

// The main connection did not open and the user declined to try again: the failure seen
// last names the cause, else what the parameter string lacked.
[[noreturn]] void sinConexion(const Conexion &c)
{
    const DB_Dll &db = gDB_Dll();
    const int respuesta = db.gCnn.errors().isEmpty() ? ui::AnswerCancel : ui::AnswerNo;
    ado::Error causa = db.falloApertura();
    if (causa.number != 0) {
        causa.description = QStringLiteral("No se pudo conectar a la base de datos: ")
            + trimBlanks(causa.description);
        terminaInicioFallido(causa, respuesta);
    }
    const QString falta = faltantes(c);
    causa.number = runtimeerror::InvalidArgument;
    causa.description = falta.isEmpty()
        ? QStringLiteral("Se canceló el diálogo de conexión")
        : QStringLiteral("La cadena de parámetros no indica ") + falta
            + QStringLiteral(", y se canceló el diálogo de conexión");
    terminaInicioFallido(causa, respuesta);
}

// The sign-in did not happen: cancelled, or too many attempts.
[[noreturn]] void sinSesion(const QString &motivo, int respuesta)
{
    ado::Error causa;
    causa.number = FalloAutenticacion;
    causa.description = motivo + QStringLiteral(" (usuario ")
        + trimBlanks(gDB_Dll().usuarioAcceso()) + u')';
    terminaInicioFallido(causa, respuesta);
}

// The main connection (the program ends when it does not open), the statistics database and
// the main connection's time-out.
void conecta(Conexion &c, QString &CadenaConexion, int CursorLocation)
{
    DB_Dll &db = gDB_Dll();
    Steps steps = pasos();
    steps.run([&] {
        if (!trimBlanks(c.servidor).startsWith(u'#'))
            return;
        c.servidor = trimBlanks(c.servidor).mid(1);
        if (CadenaConexion.isEmpty())
            CadenaConexion = DB_Dll::oracleConnectionText(c.base, c.usuario, c.clave);
    });
    steps.run([&] {
        db.setUsuario(c.base);
        db.setUserPassWord(installation::databaseLoginPassword());
        db.setDBName(c.base);
        db.setServidor(ExtraeServidor(c.servidor));
        // Without a database there is nothing to sign in to: the dialog asks for it too.
        const bool pide = trimBlanks(c.servidor).isEmpty() || trimBlanks(c.usuario).isEmpty()
            || trimBlanks(c.base).isEmpty();
        db.OpenServerADODB(pide, CursorLocation, CadenaConexion, true, true);
    });
    steps.run([&] {
        if (!db.gOpenFlag)
            sinConexion(c);
    });
    steps.run([&] {
        // Before anything is typed that could not be kept.
        const QString aviso = db.avisoSoloLectura();
        if (!aviso.isEmpty())
            ui::msgBox(aviso, ui::Exclamation, QStringLiteral("Atencion!"));
    });
    steps.run(&AbreBaseEstadisticas);
    steps.run([&] {
        db.gCnn.setCommandTimeout(gTimeOutEstadisticas);
        db.gCnn.setIsolationLevel(256); // read uncommitted
    });
}

// The lookup service and settings snapshot of the open database.
void preparaSesion(const QString &carpeta)
{
    DB_Dll &db = gDB_Dll();
    if (trimBlanks(db.gDBName()).isEmpty())
        return;
    Steps steps = pasos();
    steps.run([&] { gImpresion().setCarpetaReportes(carpeta); });
    steps.run([&] { db.gCnn.setDefaultDatabase(db.gDBName()); });
    steps.run([&] {
        Lib_ClsCons3 &consultas = gClsCons();
        consultas.gConnString = db.textoConexion();
        consultas.gUsarMascarasConsultas = true;
        consultas.gRutaMascaraConsultas =
            text::findFileNoCase(lookup::carpetaConsultas(), QStringLiteral("consultas.xqj"));
    });
    steps.run([&] {
        if (!QFileInfo(gClsCons().gRutaMascaraConsultas).isFile())
            gClsCons().CreaMascarasDefault();
    });
    steps.run(&CargaConfiguracion);
}

bool mismaBase(const DB_Dll::Acceso &respuesta)
{
    const DB_Dll &db = gDB_Dll();
    return respuesta.TxtDbName.compare(db.gDBName(), Qt::CaseInsensitive) == 0
        && respuesta.TxtServidor.compare(db.gServidor(), Qt::CaseInsensitive) == 0;
}

// The audit row names the user that was tried.
void anotaIntentoFallido(const QString &usuario)
{
    Sesion intento = sesion();
    intento.usuario = usuario;
    QString complemento = QStringLiteral("0");
    GrabaAccionCpte(intento, QString(), QString(), complemento, true, false, false,
                    QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
}

// The user signing in on the main connection, against TA_USUARIOS. Refused, the connection
// grants no administrator rights, whatever its opening found.
bool validaIngreso(bool &esAdministrador)
{
    DB_Dll &db = gDB_Dll();
    const bool valido = ValidaUsuario(db.usuarioAcceso(), db.claveAcceso(), esAdministrador);
    if (!valido)
        db.gEsAdmin = false;
    return valido;
}

// Three attempts in the connection dialog. True: signed in. False: the user signed in to
// another database, connected there, and failed its check (a new series follows).
bool serieDeIntentos(Conexion &c, QString &CadenaConexion, int CursorLocation,
                     const QString &carpeta, bool &esAdministrador)
{
    DB_Dll &db = gDB_Dll();
    for (int intento = 1; intento <= 3; ++intento) {
        const DB_Dll::Acceso respuesta = runAccessDialog(db.accesoOfrecido());
        if (!respuesta.Aceptar)
            sinSesion(QStringLiteral("Se canceló el inicio de sesión"), ui::AnswerCancel);
        db.setAccesoUsuario(respuesta.TxtUserId, respuesta.TxtUserPassword);
        if (!validaIngreso(esAdministrador)) {
            ui::msgBox(QStringLiteral("Usuario o Clave incorrecta"), ui::Information,
                       QStringLiteral("Atencion"));
            anotaIntentoFallido(respuesta.TxtUserId);
            continue;
        }
        if (mismaBase(respuesta))
            return true;
        c.servidor = respuesta.TxtServidor;
        c.base = respuesta.TxtDbName;
        if (db.gCnn.state() != ado::adStateClosed)
            db.gCnn.close();
        db.gOpenFlag = false;
        conecta(c, CadenaConexion, CursorLocation);
        preparaSesion(carpeta);
        return validaIngreso(esAdministrador);
    }
    ui::msgBox(QStringLiteral("Demasiados intentos para iniciar sesión!") + QStringLiteral("\r\n")
                   + QStringLiteral("Comuniquese con el administrador de sistemas"),
               ui::Critical, QStringLiteral("Atencion!"));
    sinSesion(QStringLiteral("Demasiados intentos para iniciar sesión"), ui::AnswerOk);
}

// No failure here counts as signed in: every error ends the program. Returns the signed-in
// user's administrator flag.
bool iniciaSesion(Conexion &c, QString &CadenaConexion, int CursorLocation,
                  const QString &carpeta)
{
    bool esAdministrador = false;
    Steps steps([](const ado::Error &error) -> int {
        gDisplay().CartelCerrar();
        terminaPorError(error);
    }, 0);
    steps.run([&] {
        bool valido = validaIngreso(esAdministrador);
        while (!valido) {
            ui::msgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!")
                           + QStringLiteral("\r\n") + QStringLiteral("Intentelo nuevamente"),
                       ui::Critical, QStringLiteral("Atencion!"));
            valido = serieDeIntentos(c, CadenaConexion, CursorLocation, carpeta,
                                     esAdministrador);
        }
    });
    return esAdministrador;
}

// The one place the signed-in user is written, after the password check: an empty user is
// the database login; their business unit and sending account come with them (a failed read
// leaves the account empty), and the database object's administrator flag follows.
void abreSesion(DB_Dll &db, bool esAdministrador)
{
    Sesion nueva = sesion();
    nueva.usuario = db.usuarioAcceso();
    nueva.clave = db.claveAcceso();
    nueva.usuario = usuarioOLogin(nueva, db);
    nueva.esAdministrador = esAdministrador;
    leeUnidadNegocio(db, nueva);
    passingOver().run([&] { nueva.correo = leeCorreoUsuario(db, nueva.usuario); });
    sesion() = nueva;
    db.gEsAdmin = nueva.esAdministrador;
}

} // namespace

QString ParametrosDesdeIni()
{
    const QString seccion = estacion() + QStringLiteral("BaseDeDatos");
    VornIni &ini = gIni();
    VornUtil &util = gUtil();
    QString servidor = ini.LeeIni(ArchivoIni, seccion, QStringLiteral("Servidor"));
    QString base = ini.LeeIni(ArchivoIni, seccion, QStringLiteral("DbName"));
    QString usuario = util.DecodificaTexto(
        ini.LeeIni(ArchivoIni, seccion, QStringLiteral("Usuario"),
                   util.CodificaTexto(QStringLiteral("Kelquar"))));
    QString clave = ini.LeeIni(ArchivoIni, seccion, QStringLiteral("UserPassWord"),
                               installation::encodedDefaultSignInPassword());
    for (QString *valor : {&servidor, &base, &usuario, &clave})
        valor->remove(u'|');
    return buildIniSessionParameters(servidor, base, usuario, clave);
}

void IniciaAplicacion(bool UsarIni, const QString &Parametros, QString &CadenaConexion,
                      int CursorLocation)
{
    DB_Dll &db = gDB_Dll();
    Steps steps = pasos();
    QString carpeta;
    QString parametros;
    Conexion c;

    // Only the start-up's opens speak in its banner: a later open that builds an index (another
    // database, a window's own connection) leaves whatever banner is up alone.
    ado::setIndexBuildNotice(avisaPreparacion);
    const auto sinAviso = qScopeGuard([] { ado::setIndexBuildNotice(nullptr); });
    steps.run([] {
        bool cancelado = false;
        gDisplay().CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
        gDisplay().CartelMostrar(cancelado, QStringLiteral("Iniciando Aplicacion"), exeName(),
                                 QStringLiteral("Espere por favor"));
    });
    steps.run([&] { carpeta = carpetaProgramaConBarra(); });
    steps.run([] {
        gColorLetra = 0;
        gColorFondo = 0xFFFFFF;
    });
    steps.run([&] {
        parametros = Parametros.isEmpty() ? lineaDeComandos() : Parametros;
        if (trimBlanks(parametros).isEmpty() && UsarIni)
            parametros = ParametrosDesdeIni();
    });
    steps.run([] {
        sesion().claveSesion = estacion();
        if (trimBlanks(gClaveSesion).size() > 50)
            sesion().claveSesion = gClaveSesion.left(50);
    });
    steps.run([] {
        gFlatToolbars = int(text::leadingNumber(gIni().LeeIni(
            ArchivoIni, gClaveSesion, QStringLiteral("FlatToolbars"), QStringLiteral("1"))));
    });
    if (!db.gOpenFlag) {
        leeParametros(parametros, c);
        db.setAccesoUsuario(c.usuarioActivo, c.claveUsuario);
        conecta(c, CadenaConexion, CursorLocation);
    } else {
        db.setAccesoUsuario(gUsuarioActivo, gClaveUsuario);
    }
    preparaSesion(carpeta);
    abreSesion(db, iniciaSesion(c, CadenaConexion, CursorLocation, carpeta));
    steps.run([] { GrabaControlAcceso(QString()); });
    steps.run([] { gDisplay().CartelCerrar(); });
}
