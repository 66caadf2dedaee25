#pragma once

#include "products/json/jsonvalue.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The reader's dictionary: text keys compared exactly (letter case counts), members in the
// order they were added.
class JsonDictionary
{
public:
    int count() const { return int(m_items.size()); }
    bool contains(const QString &key) const { return find(key) >= 0; }
    // The empty value when the key is absent.
    JsonValue value(const QString &key) const;
    // False, and nothing changes, when the key is present.
    bool add(const QString &key, JsonValue value);
    // Adds the key or replaces its value.
    void set(const QString &key, JsonValue value);
    QStringList keys() const;
    // 0 .. count - 1, in the order of adding.
    const QString &keyAt(int index) const { return m_items[size_t(index)].first; }
    const JsonValue &valueAt(int index) const { return m_items[size_t(index)].second; }

private:
    int find(const QString &key) const;
    void append(const QString &key, JsonValue value);

    std::vector<std::pair<QString, JsonValue>> m_items;
    // Kept only once the dictionary outgrows a short linear search.
    QHash<QString, int> m_index;
};
