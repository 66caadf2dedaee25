/*
 * Gives typed access to a JSON value: dictionary() and list() return null for another kind, and
 * member() then returns a default value, so lookups can be chained.
 */
#include "products/services/jsonvalue.h"

#include "products/services/jsondictionary.h"
#include "products/services/jsonlist.h"

JsonValue JsonValue::null()
{
    JsonValue v;
    v.m_value = NullTag();
    return v;
}

// The pointer is borrowed: the shared pointer inside the value keeps ownership.
JsonDictionary *JsonValue::dictionary() const
{
    const auto *p = std::get_if<std::shared_ptr<JsonDictionary>>(&m_value);
    return p ? p->get() : nullptr;
}

JsonList *JsonValue::list() const
{
    const auto *p = std::get_if<std::shared_ptr<JsonList>>(&m_value);
    return p ? p->get() : nullptr;
}

JsonValue JsonValue::member(const QString &key) const
{
    const JsonDictionary *d = dictionary();
    return d ? d->value(key) : JsonValue();
}
