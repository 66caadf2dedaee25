#pragma once

#include "platform/ado/sqlite/rewrite/sqlitestatement.h"

#include <QString>

#include <functional>
#include <vector>

struct sqlite3;

namespace ado::rewrite {
class StatementPlans;
}

namespace ado::sqlite {

// The engine's plans: statements it runs in another form, cheaper on SQLite and with the same
// rows (README.md beside this file lists them). One switch turns them all off, so that every
// statement runs as the rewrite writes it: the environment variable KQ_SQLITE_PLANS=off at
// start, or setEnabled(false).
class SpeedPlans
{
public:
    // The rewrite of a batch, whose statements `plans` (nullptr: none) rework as it reads them.
    using Rewrite = std::function<std::vector<SqliteStatement>(
        const QString &sql, const rewrite::StatementPlans *plans)>;

    // The statements to run for the SQL Server text `sql`: the page plan on it, then
    // `rewrite`'s, each statement read once and its conditions planned on that reading.
    static std::vector<SqliteStatement> planned(const QString &sql, sqlite3 *db,
                                                const Rewrite &rewrite);

    static bool enabled();
    static void setEnabled(bool on);
};

} // namespace ado::sqlite
