#pragma once

#include "platform/report/definition.h"

#include <QString>
#include <QVariant>

namespace report {

// A field's value as printed: numbers and dates by the regional settings, Null as nothing.
QString formatValue(const QVariant &value, const ValueFormat &format);

} // namespace report
