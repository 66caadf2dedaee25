#pragma once

#include "platform/ado/sqlite/rewrite/sqlitestatement.h"
#include "platform/ado/sqlite/rewrite/statementtext.h"
#include "platform/ado/sqlite/rewrite/typedexpressions.h"

#include <vector>

namespace ado::rewrite {

// SELECT ... INTO T FROM ...: a CREATE TABLE with the columns the list returns, typed as the
// type pass decided them, and an INSERT INTO T SELECT ...; a name starting with "#" is a
// temporary table of the connection. When a column's name cannot be told, the table is made
// by CREATE TABLE ... AS SELECT.
class SelectInto
{
public:
    // Whether the statement was one: its statements are then in out.
    static bool apply(StatementText &s, const TypedExpressions &types,
                      std::vector<SqliteStatement> &out);
};

} // namespace ado::rewrite
