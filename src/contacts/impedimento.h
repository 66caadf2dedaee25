#pragma once

#include "platform/ado/types.h"

class DB_Dll;

// A write of the contact form (the row and its links on Grabar, QUITAR, Borrar) stopped by
// something the person can act on. This one place reads the failure and tells it in the
// program's words, so that every write road says the same: another user changed or deleted the
// contact since the form read it, another user kept the database busy past the command's
// time-out, or the database may be read but not written.
namespace impedimento {

enum class Causa { Ninguna, Modificado, Borrado, Ocupada, SoloLectura };

// What stopped the write of contact `numero` (-1: one never stored) that failed with `error`;
// whether the contact is still stored is asked of `db`.
Causa causa(DB_Dll &db, const ado::Error &error, qint64 numero);

// Tells `causa` to the person; `conservaLoEscrito`: the form keeps what was typed. True when
// the person asks to try again (only offered while the database is busy).
bool avisa(DB_Dll &db, Causa causa, qint64 numero, bool conservaLoEscrito);

} // namespace impedimento
