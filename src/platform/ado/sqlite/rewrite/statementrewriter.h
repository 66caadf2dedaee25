#pragma once

#include "platform/ado/sqlite/rewrite/sqlitestatement.h"
#include "platform/ado/sqlite/rewrite/statementtext.h"

#include <vector>

namespace ado::rewrite {

class Schema;
class StatementPlans;

// One statement of a batch to SQLite: transaction words to BEGIN/COMMIT/ROLLBACK, session
// options and block words dropped, procedure calls normalised, and every other statement
// through the token rewrites.
class StatementRewriter
{
public:
    // Appends what SQLite runs for the statement: one text, or none at all; `plans` (may be
    // null) rework it before it is written.
    static void rewrite(StatementText &s, bool firstOfBatch, const Schema *schema,
                        const StatementPlans *plans, std::vector<SqliteStatement> &out);
};

} // namespace ado::rewrite
