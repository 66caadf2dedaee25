#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

#include <vector>

// An in-memory SQLite database with the calls and the collation the rewritten texts name
// registered under the contract's names: simple stand-ins of the engine's own, enough to
// prepare and run them.
class MemoryDatabase
{
public:
    MemoryDatabase();
    ~MemoryDatabase();
    MemoryDatabase(const MemoryDatabase &) = delete;
    MemoryDatabase &operator=(const MemoryDatabase &) = delete;

    sqlite3 *handle() const { return m_db; }

    // Prepares the text; the empty text on success, SQLite's message otherwise.
    QString prepareError(const QString &sql) const;
    // Runs one statement that may fail; whether it ran.
    bool tryRun(const QString &sql) const;
    // Runs one statement; its rows, each a list of values. Fails the test on an error.
    std::vector<QVariantList> run(const QString &sql) const;
    // Runs every statement that the rewrite makes of a SQL Server text.
    std::vector<QVariantList> runRewritten(const QString &sqlServerText) const;

private:
    sqlite3 *m_db = nullptr;
};
