#pragma once

#include "platform/ado/types.h"

// Ends a start that leaves no session in a way a script can see: one KQERR.LOG line in the
// temporary folder (routine IniciaAplicacion, with the user's last answer), the cause on
// standard error, and exit code 1.
[[noreturn]] void terminaInicioFallido(const ado::Error &causa, int respuesta);

// The line standard error gets: "<program>: no se pudo iniciar: <description>".
QString lineaInicioFallido(const ado::Error &causa);
