#include "platform/ado/sqlite/sqlitestatementcache.h"

#include <sqlite3.h>

namespace ado::sqlite {

StatementCache::Entry *StatementCache::acquire(const QString &sql)
{
    Entry *entry = nullptr;
    if (m_lastEntry && sql.isSharedWith(m_lastText)) {
        entry = m_lastEntry;
    } else {
        const auto it = m_statements.find(sql);
        if (it == m_statements.end())
            return nullptr;
        entry = &it->second;
        m_lastText = sql;
        m_lastEntry = entry;
    }
    if (entry->busy)
        return nullptr;
    entry->busy = true;
    return entry;
}

bool StatementCache::seenBefore(const QString &sql)
{
    const size_t h = qHash(sql);
    if (m_seen.contains(h))
        return true;
    if (m_seen.size() >= 4096)
        m_seen.clear();
    m_seen.insert(h);
    return false;
}

StatementCache::Entry *StatementCache::keep(const QString &sql, sqlite3_stmt *stmt)
{
    if (m_statements.count(sql))
        return nullptr;
    // Full: start afresh rather than track use; the statements the program repeats come back
    // at once. Statements in use stay.
    if (m_statements.size() >= m_capacity) {
        m_lastEntry = nullptr;
        m_lastText.clear();
        for (auto it = m_statements.begin(); it != m_statements.end();) {
            if (it->second.busy) {
                ++it;
            } else {
                sqlite3_finalize(it->second.stmt);
                it = m_statements.erase(it);
            }
        }
    }
    Entry &entry = m_statements[sql];
    entry.stmt = stmt;
    entry.busy = true;
    return &entry;
}

void StatementCache::release(Entry *entry)
{
    sqlite3_reset(entry->stmt);
    sqlite3_clear_bindings(entry->stmt);
    entry->busy = false;
}

void StatementCache::clear()
{
    for (auto &item : m_statements)
        sqlite3_finalize(item.second.stmt);
    m_statements.clear();
    m_lastEntry = nullptr;
    m_lastText.clear();
}

} // namespace ado::sqlite
