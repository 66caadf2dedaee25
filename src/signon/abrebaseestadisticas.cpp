#include "signon/abrebaseestadisticas.h"

#include "platform/shell/shell.h"
#include "platform/text/numbertext.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "errors/passover.h"
#include "errors/steps.h"
#include "database/db_dll.h"
#include "signon/installation.h"

#include <QFileInfo>

#include <cmath>

namespace {
const QString BaseEstadisticas = QStringLiteral("KQ_ESTADISTICAS");
const QString ClaveTimeOut = QStringLiteral("TimeOut");
constexpr int TimeOutPorDefecto = 45;

// On the embedded engine the statistics database is a file the program writes: kept in the
// per-user data folder when the program folder cannot be written (the program folder's copy
// is where it starts from).
QString baseEstadisticas(const QString &servidor)
{
    if (servidor.trimmed().compare(u"sqlite", Qt::CaseInsensitive) != 0)
        return BaseEstadisticas;
    const QString archivo = BaseEstadisticas + QStringLiteral(".db");
    if (!QFileInfo(shell::programDataFile(archivo)).isFile())
        return BaseEstadisticas;
    return shell::writableProgramDataFile(archivo);
}
} // namespace

void AbreBaseEstadisticas()
{
    DB_Dll &estadisticas = gDB_DllEstadisticas();
    DB_Dll &principal = gDB_Dll();
    Steps steps = passingOver();
    steps.run([] { gTimeOutEstadisticas = TimeOutPorDefecto; });
    steps.run([&] {
        if (estadisticas.gOpenFlag && estadisticas.gCnn.state() != ado::adStateClosed)
            estadisticas.gCnn.close();
        estadisticas.gOpenFlag = false;
    });
    steps.run([&] {
        estadisticas.setProveedor(principal.pSQLOLEDB());
        estadisticas.setServidor(principal.gServidor());
        estadisticas.setDBName(baseEstadisticas(principal.gServidor()));
        estadisticas.setUsuario(installation::statisticsLogin());
        estadisticas.setUserPassWord(installation::statisticsPassword());
    });
    steps.run([&] {
        estadisticas.OpenServerADODB(false, ado::adUseClient, QString(), true, false);
    });
    // The settings of a database that did not open would only reach the error dialogs.
    if (!estadisticas.gOpenFlag)
        return;
    steps.run([&] { estadisticas.gCnn.setDefaultDatabase(BaseEstadisticas); });
    steps.run([&] {
        gTimeOutEstadisticas = int(std::floor(text::leadingNumber(CfgKQ(ClaveTimeOut))));
    });
    steps.run([&] {
        if (gTimeOutEstadisticas != 0)
            return;
        GrabaCfgKQ(ClaveTimeOut, 0, QString(), false, QStringLiteral("BaseDeDatos"), true);
        gTimeOutEstadisticas = TimeOutPorDefecto;
    });
}
