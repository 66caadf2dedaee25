#pragma once

#include "platform/ado/sqlite/rewrite/statementtext.h"

#include <QStringList>

namespace ado::rewrite {

// CREATE TABLE and ALTER TABLE ... ADD as SQLite accepts them: an IDENTITY column becomes
// INTEGER PRIMARY KEY AUTOINCREMENT (its own PRIMARY KEY, in the column or as the table's
// constraint, goes with it); CLUSTERED/NONCLUSTERED, "(max)" after a type, index options and
// storage clauses (WITH (...), ON [PRIMARY], TEXTIMAGE_ON) are dropped. A column of a text
// type gets " COLLATE CI_AS" after its type and size, unless it names a collation (SQL
// Server's names are mapped by Literals). Types keep their names: SQLite takes any type name.
// An IDENTITY added by ALTER TABLE stays, and SQLite refuses it, since it cannot add such a
// column to a table. A table made so gets what the database's own tables got when they were
// made: one CHECK named kLengthCheckName calling kFitsFunction('n m...', a, b...) over its
// columns of a text or binary type with a written length (SQL Server refuses a longer value),
// and for CHAR(n) and NCHAR(n) columns the triggers "kq_pad_T" and "kq_padu_T" that keep their
// values padded to n with kPadFunction(value, n), as SQL Server stores them: `apply` returns
// these, statements to run after the table's.
inline constexpr char kLengthCheckName[] = "kq_len";
inline constexpr char kFitsFunction[] = "kq_fits";
inline constexpr char kPadFunction[] = "kq_pad";

class TableDefinition
{
public:
    static QStringList apply(StatementText &s);
};

} // namespace ado::rewrite
