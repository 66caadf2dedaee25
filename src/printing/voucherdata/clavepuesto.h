#pragma once

#include <QString>

// The live workstation key the print work rows are written under: the computer name, "|" and
// the Windows user name, as the system gives them (no change of case, no cut). The receipt and
// image rows use the session key gClaveSesion instead.
QString ClavePuesto();
