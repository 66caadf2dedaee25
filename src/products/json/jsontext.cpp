#include "products/json/jsontext.h"

#include "platform/text/regional.h"
#include "errors/runtimeerror.h"

QString jsonTextForm(const JsonValue &value)
{
    switch (value.kind()) {
    case JsonValue::Kind::Text:
        return value.text();
    case JsonValue::Kind::Number:
        return value.number().toString(text::regional().decimalSeparator());
    case JsonValue::Kind::Boolean:
        return value.boolean() ? QStringLiteral("True") : QStringLiteral("False");
    case JsonValue::Kind::Dictionary:
    case JsonValue::Kind::List:
        runtimeerror::raise(runtimeerror::TypeMismatch);
    case JsonValue::Kind::Null:
    case JsonValue::Kind::Empty:
        break;
    }
    return QString();
}
