#include "products/json/jsondictionary.h"

namespace {
constexpr size_t linearLimit = 12;
}

int JsonDictionary::find(const QString &key) const
{
    if (m_items.size() <= linearLimit) {
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].first == key)
                return int(i);
        }
        return -1;
    }
    return m_index.value(key, -1);
}

void JsonDictionary::append(const QString &key, JsonValue value)
{
    m_items.emplace_back(key, std::move(value));
    if (m_items.size() == linearLimit + 1) {
        for (size_t i = 0; i < m_items.size(); ++i)
            m_index.insert(m_items[i].first, int(i));
    } else if (m_items.size() > linearLimit) {
        m_index.insert(key, int(m_items.size() - 1));
    }
}

JsonValue JsonDictionary::value(const QString &key) const
{
    const int i = find(key);
    return i < 0 ? JsonValue() : m_items[size_t(i)].second;
}

bool JsonDictionary::add(const QString &key, JsonValue value)
{
    if (find(key) >= 0)
        return false;
    append(key, std::move(value));
    return true;
}

void JsonDictionary::set(const QString &key, JsonValue value)
{
    const int i = find(key);
    if (i >= 0)
        m_items[size_t(i)].second = std::move(value);
    else
        append(key, std::move(value));
}

QStringList JsonDictionary::keys() const
{
    QStringList list;
    list.reserve(qsizetype(m_items.size()));
    for (const auto &item : m_items)
        list.append(item.first);
    return list;
}

JsonValue JsonValue::member(const QString &key) const
{
    const JsonDictionary *d = dictionary();
    return d ? d->value(key) : JsonValue();
}
