#pragma once

#include "platform/ado/sqlite/rewrite/sqltype.h"

#include <QString>
#include <QVector>

namespace ado {

// One statement SQLite runs for a batch, with what the engine needs to run it as SQL Server
// would.
struct SqliteStatement
{
    QString text;
    // The type of each column it returns, as the expressions decide them (Unknown where a
    // column's own declared type tells); empty when the statement returns no rows or when
    // they could not be told.
    QVector<rewrite::SqlType> columnTypes;
    // An IF's condition: it returns 1 or 0 and nothing to the caller.
    bool condition = false;
    // Conditions that must hold for the statement to run: the index of a condition statement
    // in the batch, times 2, plus 1 when it must be true and 0 when it must be false.
    QVector<int> guards;
    // Non-zero: the batch is refused before any of it runs, with this SQL Server error number
    // (191 for a statement nested too deeply) and `text` as its message; the batch is then this
    // one statement.
    int refusal = 0;
    // SET IDENTITY_INSERT, which has no text: the table it names and whether it turns it on.
    QString identityInsertTable;
    bool identityInsertOn = false;
    // An INSERT that gives the identity column of this table a value: the engine refuses it
    // (544) unless IDENTITY_INSERT is on for the table.
    QString explicitIdentityTable;
    // An INSERT into a table that has no identity column: @@IDENTITY and SCOPE_IDENTITY() are
    // NULL after it.
    bool insertWithoutIdentity = false;
};

} // namespace ado
