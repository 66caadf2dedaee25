// `ElCodigo` (`elcodigo.h`, no widgets) turns a description into a code of the brand, rubro,
// unit and family tables, colours, sizes and sex words. A code taken by another workstation
// between the maximum and the insert is looked up again by description, else the next code of
// the series is tried (ten times at most); a full table or a family needing a third digit stops
// the save with a message (`sinCodigo`).

#pragma once

#include <QString>

// Turns a description into the code of a master table (brands "v_ta_tipoarticulo", rubros
// "v_ta_rubros", units "v_ta_unidad", families "v_ta_familias", colours "Color", sizes "Talle",
// sex and side words "Sexo"): the code of the row with that description, or a new code stored
// with it. `Valor` comes back cleaned (no apostrophes, double quotes or commas; for families the
// last level, trimmed). The empty code for any other kind.
//
// `sinCodigo`, when given, turns true when no code could be had: every series of the table is
// full, or a family level would need a third digit. The user has then been told.
QString ElCodigo(const QString &Tabla, QString &Valor, bool *sinCodigo = nullptr);

namespace elcodigo {

// The next free four-character code of a code table, from the first series with room (blank,
// 1..9, A..Z, a..z); empty when every series is full.
QString ProximoCodigoTabla(const QString &tabla, const QString &columna);

} // namespace elcodigo
