#pragma once

#include "products/json/jsondictionary.h"
#include "products/json/jsonlist.h"
#include "products/json/jsonvalue.h"

#include <QString>

// A compact picture of a tree for comparisons: {k:v,...} [v,...] "text" 12.5 true null ~ (the
// empty value).
inline QString jsonDump(const JsonValue &value)
{
    switch (value.kind()) {
    case JsonValue::Kind::Empty:
        return QStringLiteral("~");
    case JsonValue::Kind::Null:
        return QStringLiteral("null");
    case JsonValue::Kind::Boolean:
        return value.boolean() ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Kind::Number:
        return value.number().toString();
    case JsonValue::Kind::Text:
        return u'"' + value.text() + u'"';
    case JsonValue::Kind::Dictionary: {
        const JsonDictionary &d = *value.dictionary();
        QStringList parts;
        for (int i = 0; i < d.count(); ++i)
            parts.append(d.keyAt(i) + u':' + jsonDump(d.valueAt(i)));
        return u'{' + parts.join(u',') + u'}';
    }
    case JsonValue::Kind::List: {
        const JsonList &l = *value.list();
        QStringList parts;
        for (int i = 1; i <= l.count(); ++i)
            parts.append(jsonDump(l.item(i)));
        return u'[' + parts.join(u',') + u']';
    }
    }
    return QString();
}
