#pragma once

#include <functional>

namespace ado {
class Recordset;
}

// Runs one step under the caller's error rule; false when the step failed.
using PasoDeFila = std::function<bool(const std::function<void()> &)>;

// Walks a selection from its current row. The end test, each row and each move run as steps of
// `paso`; a failed row is passed over, but a failed end test or move ends the walk, since going
// on would read the same row for ever.
void porCadaFila(ado::Recordset &rs, const PasoDeFila &paso,
                 const std::function<void(ado::Recordset &)> &fila);
