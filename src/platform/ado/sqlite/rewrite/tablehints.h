#pragma once

#include "platform/ado/sqlite/rewrite/statementtext.h"

namespace ado::rewrite {

// Table hints mean nothing to SQLite: WITH (NOLOCK), with(nolock), WITH (UPDLOCK, ROWLOCK) and
// the old form T (NOLOCK) go, in any letter case and spacing, wherever they stand.
class TableHints
{
public:
    static void apply(StatementText &s);
    // Whether the parenthesis at k opens a list of table hints.
    static bool isHintList(const StatementText &s, int k);
};

} // namespace ado::rewrite
