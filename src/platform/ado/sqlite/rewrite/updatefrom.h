#pragma once

#include "platform/ado/sqlite/rewrite/statementtext.h"

namespace ado::rewrite {

// UPDATE t SET ... FROM t [a] JOIN x ON c [WHERE w] and UPDATE a SET a.col = ... FROM T a
// JOIN ...: SQLite's UPDATE ... FROM names the updated table once, before SET, so the table
// leaves the FROM list, its alias goes to the UPDATE, the first join's condition joins the
// WHERE, and SET loses the alias before its columns. With a LEFT JOIN the joins move into
// subqueries correlated with the updated row instead, so that rows without a match are
// updated too. It runs after the other rewrites, whose edits it carries along.
class UpdateFrom
{
public:
    static void apply(StatementText &s);
};

} // namespace ado::rewrite
