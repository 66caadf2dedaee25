#pragma once

#include "platform/ado/sqlite/rewrite/statementtext.h"

#include <QString>

namespace ado::rewrite {

// A stored-procedure call, which SQLite cannot run and the engine emulates, in one normal form
// the engine can recognise: "EXEC name" followed, after one blank, by the arguments separated
// by ", ". The name loses its owner, database and brackets; a named argument reads
// "@Name=value" without blanks around "="; a value is written as it came, but N'x' as 'x'.
// Unnamed arguments stay in their order; the engine gives them the remaining parameters.
class ExecCall
{
public:
    // The call whose procedure name starts at position nameAt of the statement.
    static QString normalise(const StatementText &s, int nameAt);
};

} // namespace ado::rewrite
