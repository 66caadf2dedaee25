#pragma once

#include <QString>
#include <QVariant>

// The SQL literal that writes a value of a central row into a target database: a real Null
// as NULL (the text "Null" stays text), numbers with a point at full precision, Booleans as
// 1 or 0, dates as ISO text with a "T" (read alike by every server whatever its date order),
// bytes as a binary literal (0x…: a picture's bytes are no text), anything else as text with
// its apostrophes doubled. `tipo` is the column's ADO type; the
// value's own kind decides where the engine reports no useful type.
QString literalSQL(const QVariant &valor, int tipo);

// A binary column (by its ADO type) or a value that holds bytes.
bool esBinario(const QVariant &valor, int tipo);
