#include "products/json/jsonvalue.h"

JsonValue JsonValue::null()
{
    JsonValue v;
    v.m_value = NullTag();
    return v;
}
