/*
 * Holds the program's shared service objects and session values. Each accessor keeps its object in
 * a static of its own, built on the first call, so the order in which source files are initialised
 * does not matter for them. The DB_Dll accessors return separate objects that share nothing
 * through this code.
 */
#include "services/globals.h"

#include "services/vornimpresion.h"
#include "services/vornini.h"
#include "services/vornsistema.h"
#include "services/vornutil.h"
#include "signon/db_dll.h"

DB_Dll &gDB_Dll()
{
    static DB_Dll instance;
    return instance;
}

DB_Dll &gDB_DllEstadisticas()
{
    static DB_Dll instance;
    return instance;
}

DB_Dll &gDB_DllRemota()
{
    static DB_Dll instance;
    return instance;
}

DB_Dll &gDB_DllGrupo()
{
    static DB_Dll instance;
    return instance;
}

DB_Dll &gDB_DllConsulta()
{
    static DB_Dll instance;
    return instance;
}

VornUtil &gUtil()
{
    static VornUtil instance;
    return instance;
}

VornIni &gIni()
{
    static VornIni instance;
    return instance;
}

VornSistema &gSistema()
{
    static VornSistema instance;
    return instance;
}

VornImpresion &gImpresion()
{
    static VornImpresion instance;
    return instance;
}

// Unlike the objects above, these exist from program start and hold these defaults until they are
// assigned.
QString gUsuarioActivo;
QString gClaveUsuario;
bool gEsAdministrador = false;
QString gCaja;
QString gUNegocio;
QString gParametroAdicional;
QString gClaveSesion;
QString gCadenaODBC;
// White, with black for the letters below: each colour has one byte per component.
qint32 gColorFondo = 0xFFFFFF;
qint32 gColorLetra = 0;
QString gMenu;
int gFlatToolbars = 0;
int gTimeOutEstadisticas = 45;
