#pragma once

#include "platform/ado/sqlite/rewrite/sqltoken.h"

#include <QStringView>

#include <vector>

namespace ado::rewrite {

// Cuts a batch into its statements the way SQL Server reads a batch without semicolons: a
// statement keyword outside parentheses starts the next statement unless it continues the one
// under way (INSERT ... SELECT, UNION SELECT, UPDATE ... SET, ALTER TABLE ... DROP COLUMN ...).
// Semicolons and GO lines end a statement too. CREATE VIEW/PROCEDURE/FUNCTION/TRIGGER take the
// rest of their batch, as SQL Server wants them alone in it; so do IF and WHILE.
class BatchSplitter
{
public:
    struct Range
    {
        int first;  // token index of the first significant token
        int last;   // token index of the last significant token
    };

    static std::vector<Range> split(QStringView text, const std::vector<SqlToken> &tokens);
};

} // namespace ado::rewrite
