#pragma once

#include "platform/ado/rewrite/schema.h"

struct sqlite3;

namespace ado::sqlite {

// The declared types of every column of the file's tables and views and of the connection's
// temporary tables.
rewrite::Schema readSchema(sqlite3 *db);

} // namespace ado::sqlite
