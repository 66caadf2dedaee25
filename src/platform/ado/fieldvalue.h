#pragma once

#include <QVariant>

namespace ado {

// A value assigned to a field, converted in place to the field's ADO type as ADO converts it
// (texts holding numbers or dates included). False when it cannot be: the caller raises 3421.
// Null and Empty stay Null. Amounts are text::Currency: for adCurrency, and for decimals with
// `scale` 1 to 4; decimals with scale 0 are qint64 (halves to even); -1: scale not known.
bool coerceFieldValue(QVariant *value, int adoType, int scale = -1);

} // namespace ado
