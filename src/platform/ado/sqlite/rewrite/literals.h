#pragma once

#include "platform/ado/sqlite/rewrite/statementtext.h"
#include "platform/ado/sqlite/rewrite/typedexpressions.h"

namespace ado::rewrite {

// Quoted tokens and what SQLite needs to compare them as SQL Server does, in one walk:
//  - N'texto' loses its N (SQLite texts are all Unicode);
//  - a literal that holds a date becomes the text the database stores (see DateLiteral) and
//    is compared as it stands, exactly;
//  - any other text literal that a comparison compares gets the engine's collation (see
//    Collation), and so does the tested value of an IN list of texts; SQL Server's collation
//    names after COLLATE become SQLite's;
//  - a [name] holding the escaped "]]" becomes "name", since SQLite's brackets know no escape;
//  - a binary literal 0x… becomes X'…'.
class Literals
{
public:
    static void apply(StatementText &s, const TypedExpressions &types);
};

} // namespace ado::rewrite
