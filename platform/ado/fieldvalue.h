#pragma once

#include <QVariant>

namespace ado {

// A value assigned to a field, converted to the field's ADO type as ADO converts it (texts
// holding numbers or dates included). False when it cannot be: the caller raises 3421.
// Null and Empty stay Null.
bool coerceFieldValue(const QVariant &value, int adoType, QVariant *out);

} // namespace ado
