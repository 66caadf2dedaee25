#pragma once

#include "platform/ado/sqlite/rewrite/statementtext.h"

namespace ado::rewrite {

// SELECT TOP n / TOP (n) / TOP 100 PERCENT to a LIMIT at the end of that same SELECT: after
// its ORDER BY, before the parenthesis that closes its subquery. A TOP on one member of a
// UNION limits that member alone, as in SQL Server: the member becomes a subquery of its own.
// Any other PERCENT and WITH TIES stay as written, so SQLite refuses them.
class TopLimit
{
public:
    static void apply(StatementText &s);
};

} // namespace ado::rewrite
