#include "settings/globals.h"

#include "base/blanks.h"
#include "database/db_dll.h"
#include "settings/vornini.h"

VornIni &gIni()
{
    static VornIni instance;
    return instance;
}

qint32 gColorFondo = 0xFFFFFF;
qint32 gColorLetra = 0;
int gFlatToolbars = 0;
int gTimeOutEstadisticas = 45;

QString gCadenaODBC()
{
    const DB_Dll &db = gDB_Dll();
    if (trimBlanks(db.gDBName()).isEmpty())
        return QString();
    return QStringLiteral("DSN=") + db.gDBName() + QStringLiteral("; UID=") + db.gUsuario()
        + QStringLiteral("; PWD=") + db.gUserPassWord();
}
