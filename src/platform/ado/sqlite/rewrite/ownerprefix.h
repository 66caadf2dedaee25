#pragma once

#include "platform/ado/sqlite/rewrite/statementtext.h"

namespace ado::rewrite {

// SQLite has one owner and reaches other databases by attachment only: "dbo." and whatever
// stands before it ([GESTION].DBO.MA_VINCULARI, DBO.FN_SOLO_FECHA(...)), and a database name
// written with the default owner (GESTION..T), are dropped from names.
class OwnerPrefix
{
public:
    static void apply(StatementText &s);
};

} // namespace ado::rewrite
