#pragma once

#include "base/utilobjects.h"
#include "database/databases.h"
#include "database/session.h"

#include <QString>
#include <QtGlobal>

class VornIni;

// The shared objects of the services, one each for the whole run, created on first use.
VornIni &gIni();

// Values of the run that are not the session's.
extern qint32 gColorFondo;         // red + 256 × green + 65536 × blue
extern qint32 gColorLetra;
extern int gFlatToolbars;
extern int gTimeOutEstadisticas;   // seconds

// The report logon text of the main database ("DSN=…; UID=…; PWD=…"), built when asked so that
// the password is kept in one place; empty while no database is named.
QString gCadenaODBC();
