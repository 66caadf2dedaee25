#pragma once

#include "platform/ado/rewrite/statementtext.h"

namespace ado::rewrite {

// Quoted tokens: N'texto' loses its N (SQLite texts are all Unicode), a literal that holds a
// day-first date becomes the ISO text the database stores (see DayFirstDate), and a [name]
// holding the escaped "]]" becomes "name", since SQLite's brackets know no escape.
class Literals
{
public:
    static void apply(StatementText &s);
};

} // namespace ado::rewrite
