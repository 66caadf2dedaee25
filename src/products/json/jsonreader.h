#pragma once

#include "products/json/jsonvalue.h"

#include <QString>

// A lenient JSON reader. It never stops at the first fault: each fault becomes one line of the
// error text (ending in CR LF) and the caller gets whatever tree could be built. Beyond JSON it
// takes comments (// and /* */), parentheses between tokens, keys without quotes or in
// apostrophes, strings in apostrophes and missing commas. Numbers become ScaledDecimal values.

// The top-level dictionary or list, or the empty value when the text does not begin with "{"
// or "[" (the error text is then "Invalid JSON", without a line end).
JsonValue JsonDecodifica(const QString &text);

// The error text of the last parse; "" when it met no fault. Parses share it, so they run on
// one thread and the caller reads it right after its own parse. A line quotes at most 20
// characters of the text, and lines past 64 KiB of error text are dropped.
QString JsonUltimosErrores();
