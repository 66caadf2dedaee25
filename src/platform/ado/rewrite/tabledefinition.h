#pragma once

#include "platform/ado/rewrite/statementtext.h"

namespace ado::rewrite {

// CREATE TABLE and ALTER TABLE ... ADD as SQLite accepts them: an IDENTITY column becomes
// INTEGER PRIMARY KEY AUTOINCREMENT (its own PRIMARY KEY, in the column or as the table's
// constraint, goes with it); CLUSTERED/NONCLUSTERED, "(max)" after a type, index options and
// storage clauses (WITH (...), ON [PRIMARY], TEXTIMAGE_ON) are dropped. A column of a text
// type gets " COLLATE CI_AS" after its type and size, unless it names a collation (SQL
// Server's names are mapped by Literals). Types keep their names: SQLite takes any type name.
// An IDENTITY added by ALTER TABLE stays, and SQLite refuses it, since it cannot add such a
// column to a table.
class TableDefinition
{
public:
    static void apply(StatementText &s);
};

} // namespace ado::rewrite
