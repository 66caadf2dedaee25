#include "signon/controlacceso.h"

#include "platform/ado/recordset.h"
#include "dataupdates/batches.h"
#include "base/blanks.h"
#include "settings/globals.h"
#include "errors/passover.h"
#include "utilities/runtime.h"
#include "dataupdates/sqlbuilders.h"
#include "errors/steps.h"
#include "utilities/textutils.h"
#include "base/vornsistema.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "signon/installation.h"

#include <QDateTime>

namespace {

// The family's supervisor login, which like the shared login gets the program as its task.
const QString LoginSupervisor = QStringLiteral("XHECMETOBC CXBYFMU AT");
// The suite's main menu, which keeps no access log of its own.
const QString MenuPrincipal = QStringLiteral("Zq418mt");

// A LIKE pattern matching texts that contain `text` as it stands: its wildcards ("%", "_" and
// the server's "[") are escaped with "!", the pattern's ESCAPE character.
QString likeContiene(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'[' || c == u'!')
            escaped += u'!';
        escaped += c;
    }
    return DB_Dll::textLiteral(u'%' + escaped + u'%') + QStringLiteral(" ESCAPE '!'");
}

// The name of the user's menu task whose process holds `proceso`.
QString buscaTarea(Steps &steps, const QString &usuario, const QString &proceso)
{
    DB_Dll &db = gDB_Dll();
    ado::Recordset rs;
    QString tarea;
    bool hayFila = false;
    steps.run([&] {
        db.AbrirRecordset(QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, "
                                         "TA_MENU.Clave, TA_MENU.Nombre FROM TA_TAREAS "
                                         "with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = "
                                         "TA_MENU.Clave WHERE TA_TAREAS.USUARIO = ")
                              + DB_Dll::textLiteral(usuario)
                              + QStringLiteral(" AND TA_MENU.Proceso LIKE ")
                              + likeContiene(proceso),
                          rs, std::nullopt, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                          true);
    });
    steps.run([&] { hayFila = !rs.eof(); });
    steps.run([&] {
        if (hayFila)
            tarea = gUtil().TextoDeCampo(rs.field(QStringLiteral("Nombre")));
        else if (db.gUsuario() == db.gDBName() || db.gUsuario() == LoginSupervisor)
            tarea = exeName();
    });
    steps.run([&] { db.CierraRecordset(rs); });
    return tarea;
}

} // namespace

void GrabaControlAcceso(const QString &Programa)
{
    Steps steps = passingOver();
    QString programa;
    QString usuario;
    QString proceso;
    QString tarea;
    bool conTarea = true;
    bool escribe = true;
    steps.run([&] { programa = Programa.isEmpty() ? exeName() : Programa; });
    steps.run([&] { usuario = usuarioOLogin(sesion(), gDB_Dll()); });
    steps.run([&] {
        proceso = installation::processAlias(programa);
        if (!proceso.isEmpty())
            return;
        proceso = programa;
        if (installation::hasNoTask(programa))
            conTarea = false;
        else if (installation::isBackupProgram(programa))
            escribe = false;
    });
    // A database that may only be read was named so as it opened; its row could not be written.
    steps.run([&] { escribe = escribe && gDB_Dll().avisoSoloLectura().isEmpty(); });
    if (!escribe)
        return;
    if (conTarea)
        tarea = buscaTarea(steps, usuario, proceso);
    steps.run([&] { escribe = exeName().compare(MenuPrincipal, Qt::CaseInsensitive) != 0; });
    if (!escribe)
        return;

    steps.run([&] {
        const QDateTime ahora = QDateTime::currentDateTime();
        // Emptied as the builders expect it: one empty statement.
        gScriptSQL = QStringList(QString());
        const QString texto = QStringLiteral("'");
        AgregaCampoSQL(QStringLiteral("Maquina"),
                       trimBlanks(gSistema().NombreComputadora()).toUpper(), texto, true);
        AgregaCampoSQL(QStringLiteral("Usuario"), trimBlanks(usuario).toUpper(), texto,
                       false);
        AgregaCampoSQL(QStringLiteral("Formulario"), trimBlanks(proceso).toUpper(), texto, false);
        AgregaCampoSQL(QStringLiteral("Tarea"), trimBlanks(tarea).toUpper(), texto, false);
        AgregaCampoSQL(QStringLiteral("Ingreso"),
                       ahora.toString(FmtFecha()) + u' ' + ahora.toString(FmtHora()), texto,
                       false);
        AgregaCampoSQL(QStringLiteral("NombreUsuario"), usuario, texto, false);
        ArmaSentenciaSQL(gCamposSQL, gScriptSQL, QStringLiteral("Control_Acceso"), false);
    });
    steps.run([&] {
        bool fallo = false;
        qint32 nativo = 0;
        QString lote;
        QString textoError;
        GActualizarDatoScript(gScriptSQL, fallo, nativo, false, false, lote, textoError, true);
    });
}
