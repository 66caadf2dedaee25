#pragma once

#include "platform/ado/sqlite/rewrite/sqlitestatement.h"

#include <QString>

#include <functional>
#include <vector>

struct sqlite3;

namespace ado::sqlite {

// The engine's plans: statements it runs in another form, cheaper on SQLite and with the same
// rows (README.md beside this file lists them). One switch turns them all off, so that every
// statement runs as the rewrite writes it: the environment variable KQ_SQLITE_PLANS=off at
// start, or setEnabled(false).
class SpeedPlans
{
public:
    using Rewrite = std::function<std::vector<SqliteStatement>(const QString &sql)>;

    // The statements to run for the SQL Server text `sql`: `rewrite`'s, each planned.
    static std::vector<SqliteStatement> planned(const QString &sql, sqlite3 *db,
                                                const Rewrite &rewrite);

    static bool enabled();
    static void setEnabled(bool on);

    // The plans of one statement the rewrite wrote, chosen by what it says it wrote and read
    // once; empty when none applies.
    static QString planText(const SqliteStatement &statement);
};

} // namespace ado::sqlite
