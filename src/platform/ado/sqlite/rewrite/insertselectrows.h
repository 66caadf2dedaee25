#pragma once

#include "platform/ado/sqlite/rewrite/statementtext.h"
#include "platform/ado/sqlite/rewrite/typedexpressions.h"

namespace ado::rewrite {

// INSERT T SELECT * ...: the rows the SELECT gives are converted to T's columns as any stored
// value is (StoredValue). A * tells its columns by position only, so the SELECT becomes a
// common table expression naming them, and the INSERT reads it through the conversions:
//   INSERT INTO T (a, b) WITH kq_rows(kq_c1, kq_c2) AS (SELECT * FROM S)
//   SELECT kq_whole(kq_c1, 'INT'), kq_cut(kq_c2, 3) FROM kq_rows
// Runs after TopLimit, so that a LIMIT stays with the SELECT it ends.
class InsertSelectRows
{
public:
    static void apply(StatementText &s, const TypedExpressions &types);
};

} // namespace ado::rewrite
