#pragma once

#include "platform/ado/sqlite/rewrite/schema.h"

struct sqlite3;

namespace ado::sqlite {

// The declared types of every column of the file's tables and views and of the connection's
// temporary tables.
rewrite::Schema readSchema(sqlite3 *db);
// The same, each table's columns read when a statement first names it: a connection that runs
// a few statements does not read every table and view of the file. For as long as `db` is open.
rewrite::Schema schemaOnDemand(sqlite3 *db);

} // namespace ado::sqlite
