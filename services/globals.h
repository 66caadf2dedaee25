#pragma once

#include <QString>
#include <QtGlobal>

class DB_Dll;
class VornUtil;
class VornIni;
class VornSistema;
class VornImpresion;

// The shared instances, one each for the whole run, created on first use.
DB_Dll &gDB_Dll();               // the session's main database
DB_Dll &gDB_DllEstadisticas();   // KQ_ESTADISTICAS on the main server
DB_Dll &gDB_DllRemota();         // a point-of-sale terminal (replication)
DB_Dll &gDB_DllGrupo();          // the group company (replication)
DB_Dll &gDB_DllConsulta();       // the lookup framework's own
VornUtil &gUtil();
VornIni &gIni();
VornSistema &gSistema();
VornImpresion &gImpresion();

// Values of the session, kept for the whole run.
extern QString gUsuarioActivo;
extern QString gClaveUsuario;      // in clear, in memory only
extern bool gEsAdministrador;
extern QString gCaja;
extern QString gUNegocio;
extern QString gParametroAdicional;
extern QString gClaveSesion;       // COMPUTER|USER in capitals, at most 50 characters
extern QString gCadenaODBC;
extern qint32 gColorFondo;         // red + 256 × green + 65536 × blue
extern qint32 gColorLetra;
extern QString gMenu;
extern int gFlatToolbars;
extern int gTimeOutEstadisticas;   // seconds
