#pragma once

#include <QString>

// Opens the statistics database KQ_ESTADISTICAS on the main server and reads the command
// time-out ("TimeOut", 45 seconds when missing, 0 or not a number; a missing or 0 key is
// written as 0). Never reports a failure: an unreachable database leaves the time-out at 45.
void AbreBaseEstadisticas();

// The statistics database's name on `servidor`. On the embedded engine it is a file the
// program writes: kept in the per-user data folder when the program folder cannot be written
// (the program folder's copy is where it starts from).
QString baseEstadisticas(const QString &servidor);
