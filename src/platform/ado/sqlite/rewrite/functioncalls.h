#pragma once

#include "platform/ado/sqlite/rewrite/statementtext.h"

namespace ado::rewrite {

// Function calls SQLite cannot parse or does not have under SQL Server's name:
//  - LEFT( RIGHT( ISNULL( (keywords in SQLite) become kq_left( kq_right( kq_isnull(;
//  - CONVERT(type, x[, style]) becomes kq_convert('TYPE', x[, style]), the type upper-cased
//    and without blanks or brackets ('NVARCHAR', 'VARCHAR(10)');
//  - the date part of DATEADD/DATEDIFF/DATEPART/DATENAME (day, dd, month...) becomes a text;
//  - @@IDENTITY and SCOPE_IDENTITY() read last_insert_rowid(). A SELECT of nothing but these
//    loses its FROM: SQL Server repeats the value once per row of the table, the program reads
//    the first, and SQLite gives it as one row whatever the table holds.
class FunctionCalls
{
public:
    static void apply(StatementText &s);
};

} // namespace ado::rewrite
