#pragma once

#include "platform/ado/sqlite/rewrite/statementtext.h"

namespace ado::rewrite {

// SQL Server compares texts by the database's collation (letter case and trailing blanks
// ignored) whatever the operands are; SQLite compares by a column's declared collation, and
// binary once the column is inside an expression (LTRIM(RTRIM(col)) = 'abc'). The engine
// registers SQL Server's behaviour as the collation CI_AS, and these rules name it where
// SQLite would otherwise compare binary. An explicit COLLATE on either operand wins in SQLite.
class Collation
{
public:
    // " COLLATE CI_AS", to append after an operand or a column's type.
    static QString clause() { return QStringLiteral(" COLLATE CI_AS"); }

    // Whether the text literal at k is an operand of a comparison: of =, <>, !=, <, >, <=, >=
    // (not the "=" of a SET assignment), a bound or the tested value of [NOT] BETWEEN, or a
    // WHEN value of a simple CASE.
    static bool isComparedLiteral(const StatementText &s, int k);

    // Whether the token at k is one of =, <>, !=, <, >, <=, >=.
    static bool isComparison(const StatementText &s, int k);

    // Whether the token at k is a text literal that does not read as a date.
    static bool isTextLiteral(const StatementText &s, int k);

    // "x [NOT] IN (list)" with IN at k: SQLite compares a list by the collation of x alone, so
    // x gets the clause when x or a member of the list is a text literal that is not a date.
    static void inList(StatementText &s, int k);

    // The name after COLLATE at k: SQL Server's names become the SQLite collation closest to
    // them (case-insensitive ones and DATABASE_DEFAULT CI_AS, case-sensitive and binary ones
    // RTRIM); SQLite's own and CI_AS stay.
    static void rename(StatementText &s, int k);
};

} // namespace ado::rewrite
