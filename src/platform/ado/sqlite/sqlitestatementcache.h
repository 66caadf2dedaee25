#pragma once

#include <QSet>
#include <QString>

#include <unordered_map>

struct sqlite3_stmt;

namespace ado::sqlite {

// Prepared statements of one connection, by their text, so that a statement the program runs
// again (write-back, look-ups, commands) is not compiled again.
class StatementCache
{
public:
    struct Entry
    {
        sqlite3_stmt *stmt = nullptr;
        bool busy = false;
    };

    explicit StatementCache(size_t capacity = 128) : m_capacity(capacity) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The entry of `sql`, marked busy, or null when it is not cached or in use (a nested use
    // of the same text prepares its own).
    Entry *acquire(const QString &sql);
    // Whether `sql` is worth keeping: it was seen before (texts that carry their values, such
    // as the program's INSERTs, come once and are not kept).
    bool seenBefore(const QString &sql);
    // Keeps a statement prepared from `sql`; null when it was not kept (the caller finalizes).
    Entry *keep(const QString &sql, sqlite3_stmt *stmt);
    // Resets the statement and makes it available again.
    static void release(Entry *entry);
    void clear();

private:
    struct Hash
    {
        size_t operator()(const QString &s) const noexcept { return qHash(s); }
    };
    std::unordered_map<QString, Entry, Hash> m_statements;
    // The text last acquired: the same string again (a recordset's INSERT, row after row) is
    // found without hashing it.
    QString m_lastText;
    Entry *m_lastEntry = nullptr;
    QSet<size_t> m_seen;
    size_t m_capacity;
};

} // namespace ado::sqlite
