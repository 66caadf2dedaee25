// Start-up lives in its own target `startup` (above `signon`, `lookup` and `windows`):
// `IniciaAplicacion` runs its steps under one error rule (the banner closes, error 5 skips the
// step, any other error writes KQERR.LOG and shows one message before the program ends), while
// the sign-in check itself is never skippable. A start that ends without a session (the
// connection not open once the user declines to try again, the sign-in cancelled or refused
// three times) goes through `terminaInicioFallido` (startup/iniciofallido.h): one KQERR.LOG line
// in the temporary folder, the cause on standard error, exit code 1. `DB_Dll::falloApertura()`
// keeps the last open failure after the retry question clears the error list. The SQLite engine
// names why a file did not open (missing, not a database, read-only folder or file). `frmAcceso`
// is reached only through `runAccessDialog` (signon/accessdialog.h), which is also the dialog of
// `DB_Dll`'s port and which tests replace. Installation settings needed before any database
// opens live in `Instalacion.ini` in the program folder: `[BaseDeDatos] ClaveLogin,
// UsuarioEstadisticas, ClaveEstadisticas, ClaveInicio` (passwords encoded), `[Personal]
// Programa, Sistema`, `[ControlAcceso] …`. The ODBC registration program is `RegistraODBC` in
// the program folder. The demo user's password is a row of the demo data; `./run` reads it from
// demo.db and starts the program signed in.

#pragma once

#include <QString>

// Starts a working session: reads the parameter string (empty `Parametros`: the command line;
// with `UsarIni` and an empty command line: the shared INI file), opens the main and the
// statistics database, prepares the lookup service, loads the settings snapshot, signs the user
// in (up to three attempts in the connection dialog) and writes the access-log row. Returns
// only with a signed-in user; in every other case the program ends inside it. Called again
// while the main connection is open, it skips reading the string and connecting.
// `CadenaConexion` is a ready connection text (filled in for an Oracle server).
void IniciaAplicacion(bool UsarIni, const QString &Parametros, QString &CadenaConexion,
                      int CursorLocation);

// The shared INI file's parameter string for this workstation.
QString ParametrosDesdeIni();
