#include "platform/ado/rewrite/sqliterewrite.h"

namespace ado {

// Placeholder until the tokenizer lands: passes the text through as one statement.
QStringList rewriteForSqlite(const QString &sqlServerText)
{
    return {sqlServerText};
}

} // namespace ado
