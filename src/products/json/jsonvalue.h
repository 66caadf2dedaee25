#pragma once

#include "products/json/scaleddecimal.h"

#include <QString>

#include <memory>
#include <variant>

class JsonDictionary;
class JsonList;

// One value of a JSON tree as the reader builds it. Dictionaries and lists are shared, as the
// language's objects are: copying a value copies the reference.
class JsonValue
{
public:
    enum class Kind { Empty, Null, Boolean, Number, Text, Dictionary, List };

    JsonValue() = default; // the empty value
    static JsonValue null();
    explicit JsonValue(bool value) : m_value(value) {}
    explicit JsonValue(const ScaledDecimal &value) : m_value(value) {}
    explicit JsonValue(QString value) : m_value(std::move(value)) {}
    explicit JsonValue(std::shared_ptr<JsonDictionary> value) : m_value(std::move(value)) {}
    explicit JsonValue(std::shared_ptr<JsonList> value) : m_value(std::move(value)) {}

    Kind kind() const { return Kind(m_value.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBoolean() const { return kind() == Kind::Boolean; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isText() const { return kind() == Kind::Text; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isList() const { return kind() == Kind::List; }
    bool isObject() const { return isDictionary() || isList(); }

    // Each accessor expects its own kind.
    bool boolean() const { return std::get<bool>(m_value); }
    const ScaledDecimal &number() const { return std::get<ScaledDecimal>(m_value); }
    const QString &text() const { return std::get<QString>(m_value); }
    // Null when the value is of another kind.
    JsonDictionary *dictionary() const
    {
        const auto *p = std::get_if<std::shared_ptr<JsonDictionary>>(&m_value);
        return p ? p->get() : nullptr;
    }
    JsonList *list() const
    {
        const auto *p = std::get_if<std::shared_ptr<JsonList>>(&m_value);
        return p ? p->get() : nullptr;
    }

    // The member `key` of a dictionary; the empty value for an absent member or another kind.
    // Defined with JsonDictionary, which holds values.
    JsonValue member(const QString &key) const;

private:
    struct NullTag
    {
    };
    std::variant<std::monostate, NullTag, bool, ScaledDecimal, QString,
                 std::shared_ptr<JsonDictionary>, std::shared_ptr<JsonList>>
        m_value;
};
