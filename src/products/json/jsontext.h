#pragma once

#include "products/json/jsonvalue.h"

#include <QString>

// The language's text form of a value: a text as it is, a number under the regional settings,
// a Boolean as True or False, Null and the empty value as "". A dictionary or a list has none
// and fails with the type-mismatch error (13).
QString jsonTextForm(const JsonValue &value);
