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
