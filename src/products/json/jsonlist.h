#pragma once

#include "products/json/jsonvalue.h"

#include <vector>

// The reader's list: items in text order, numbered from 1.
class JsonList
{
public:
    int count() const { return int(m_items.size()); }
    // 1 .. count.
    const JsonValue &item(int index) const { return m_items[size_t(index - 1)]; }
    void append(JsonValue value) { m_items.push_back(std::move(value)); }

private:
    std::vector<JsonValue> m_items;
};
