#pragma once

#include "platform/ado/sqlite/rewrite/sqlitestatement.h"
#include "platform/ado/sqlite/rewrite/statementtext.h"

#include <QString>

namespace ado::rewrite {

class Schema;

// SQL Server numbers an identity column itself: an INSERT that gives it a value is refused
// (544) unless SET IDENTITY_INSERT is on for that table. SQLite takes any value there, so the
// engine keeps the setting and checks each such INSERT.
class IdentityInsert
{
public:
    // SET IDENTITY_INSERT table ON|OFF as the statement the engine keeps; false for any other
    // statement.
    static bool setting(const StatementText &s, SqliteStatement *out);
    // The table of an INSERT whose column list names its identity column, else empty.
    static QString explicitValueTable(const StatementText &s, const Schema *schema);
    // Whether the statement is an INSERT into a table known to have no identity column.
    static bool intoTableWithout(const StatementText &s, const Schema *schema);
};

} // namespace ado::rewrite
