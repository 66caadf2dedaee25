// SQL dialect: `ado::rewriteBatch` (`platform/ado/sqlite/rewrite`, Qt Core only) is a pure, one-pass,
// token-based rewrite (no regular expressions, a few µs per statement) that splits batches as
// SQL Server does, turns transaction words into BEGIN/COMMIT/ROLLBACK, drops table hints, owner
// prefixes and session options, rewrites TOP as LIMIT and OFFSET/FETCH as LIMIT/OFFSET, and
// hands procedure calls over in one normal form (`EXEC name @Arg='v'`). An IF becomes a
// condition statement that guards the statement or BEGIN…END block after it and the one after
// ELSE; the engine runs the guarded ones only when the condition answers as they need. The
// header is the contract.

#pragma once

#include "platform/ado/sqlite/rewrite/sqlitestatement.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

namespace ado {

namespace rewrite {
class Schema;
class StatementPlans;
}

// The batch as SQLite runs it, with the declared types of the database's columns (nullptr:
// none known; then a literal compared with a column is a date when it reads as one), each
// statement reworked by `plans` (nullptr: none) before it is written.
std::vector<SqliteStatement> rewriteBatch(const QString &sqlServerText,
                                          const rewrite::Schema *schema,
                                          const rewrite::StatementPlans *plans = nullptr);

// Adapts a text in SQL Server's dialect, as the program writes it, to SQLite: one entry per
// statement SQLite must run, in order (none for an empty text). A pure function of its
// argument, called just before the text runs; it works on tokens, never by plain text search,
// and keeps the program's blanks wherever it changes nothing.
//
// Batches: statements without semicolons are cut where SQL Server starts a new one (a
// statement keyword outside parentheses that does not continue the statement under way); ";"
// and lines holding only GO cut too. BEGIN TRAN[SACTION], COMMIT TRAN[SACTION] and ROLLBACK
// TRAN[SACTION] (any name after them) come out as "BEGIN", "COMMIT" and "ROLLBACK". Dropped
// without a trace: GO, SET options (SET NOCOUNT ON, SET DATEFORMAT dmy...), and the BEGIN and
// END of a plain block. IF [NOT] EXISTS (...), or any other IF condition, becomes a condition
// statement ("SELECT CASE WHEN ... THEN 1 ELSE 0 END") that guards the statement or
// BEGIN...END block after it, and the one after ELSE; WHILE is kept whole with its body, so
// SQLite refuses it.
//
// Statements:
//  - table hints go: WITH (NOLOCK), with(nolock), T (NOLOCK) and the like;
//  - SELECT TOP n, TOP (n), TOP 100 [.00] PERCENT: "LIMIT n" at the end of that SELECT, after its
//    ORDER BY, inside its own parentheses; a TOP on a UNION member makes the member a
//    subquery ("SELECT * FROM (... LIMIT n)"); a count not written in digits goes through
//    kq_top, which refuses a negative one (1014). Other PERCENT values, WITH TIES and the TOP
//    of an UPDATE or DELETE stay as written, so SQLite refuses them;
//  - DELETE T WHERE ... gets its FROM; TRUNCATE TABLE T is DELETE FROM T;
//  - "dbo." and the database before it are dropped from names ([GESTION].DBO.T, dbo.T,
//    DBO.FN_SOLO_FECHA); GESTION..T loses its database too;
//  - [names] stay (SQLite reads them), but one holding SQL Server's "]]" escape is written
//    "name"; N'texto' is 'texto'; a literal in a date context (assigned or inserted into a
//    date column, compared with or a BETWEEN bound of a date expression, an argument of a
//    date function or of a conversion to a date) is the text 'YYYY-MM-DD HH:MM:SS[.mmm]' the
//    database stores, with 00:00:00 for a date alone: day first ('31/12/2024', '17/12/24
//    10:30', '01/12/2024 23:59:59', an optional AM/PM, two-digit years 00-49 in 2000-2049),
//    ISO ('2024-12-31', '2024-12-31T10:30:00', '2024-12-31 10:30') or unseparated
//    ('20241231'). A literal compared with something whose type is not known (no schema, a
//    variable) is a date when it reads as one in the first two forms; anywhere else a literal
//    stays the text it is;
//  - texts compare as SQL Server's usual collation compares them (letter case and trailing
//    blanks ignored), through the collation CI_AS the engine registers: " COLLATE CI_AS"
//    follows a text literal that is an operand of =, <>, !=, <, >, <=, >= (not the "=" of a
//    SET assignment), a bound or the tested value of [NOT] BETWEEN, or a WHEN value of a simple
//    CASE, and follows the tested value of [NOT] IN (...) when it or a member of the list is a
//    text literal (SQLite compares a list by that value's collation alone). Never after a
//    literal of LIKE, of VALUES or of a SET assignment, after one followed by its own
//    COLLATE, nor after a date, which compares exactly. So LTRIM(RTRIM(col)) = 'abc' finds
//    'ABC ', and 'ab1' = 'AB1 ' holds. A text computed by an expression (UPPER(x), LEFT(x, 3),
//    x + '', a CASE) gets " COLLATE CI_AS" where it is compared with another one, grouped,
//    sorted, partitioned, de-duplicated or taken by MIN and MAX, as a column would compare; A collation SQL Server names (COLLATE
//    Modern_Spanish_CI_AS, DATABASE_DEFAULT) is CI_AS, a case-sensitive or binary one (_CS_,
//    _BIN) is RTRIM;
//  - expressions are typed by the type pass (TypedExpressions) from the declared types of
//    the tables in scope and rewritten by SQL Server's data type precedence: "+" is "||"
//    where a side is text and the other no number, "+" between numbers, kq_dayadd/kq_daysub
//    for a date and days, kq_dadd/kq_dsub/kq_dmul/kq_ddiv and kq_sum/kq_avg where a MONEY
//    or DECIMAL takes part, kq_add(a, b) between two sides of unknown type; a text column
//    compared with a number is converted (kq_convert), a value assigned or inserted into a
//    DECIMAL or MONEY column is brought to its scale (kq_convert, 8115 on overflow), one going
//    into a date column is converted to its type (kq_convert) unless it is a literal the rewrite
//    writes in the stored form within the type's range, a text compared with a date is
//    converted to the date's type (kq_convert: 241, 242) unless it is such a literal (a
//    SMALLDATETIME converts every text, to the minute), and an amount compared with a number is read through kq_num (a number
//    with more digits than a double holds is written as a text, which the exact functions read
//    whole); ISNULL names its first argument's type when the replacement must be converted to
//    it, DATEADD names a SMALLDATETIME or DATE it moves;
//  - INSERT T VALUES / INSERT T SELECT without a column list into a table with an identity
//    column names the other columns, in order; INSERT ... SELECT * reads the SELECT's rows as
//    a common table expression (WITH kq_rows(kq_c1, ...) AS (...)) whose columns are
//    converted to the table's as any stored value is;
//  - DEC and DOUBLE PRECISION are DECIMAL and FLOAT in conversions; DROP TABLE a, b is one DROP
//    a table;
//  - a batch SQL Server refuses before running any of it comes as one statement whose
//    `refusal` is the error number and whose text is the message: 191 for nesting deeper
//    than the rewrite reads, 2750 for a decimal precision past 38, 113 for a block comment
//    that never closes, 102 for a NUL character outside a text literal and a comment (SQLite
//    would read either text short and run what came before). A NUL in a comment is a blank;
//    one in a text literal is written as the character it is, 'a' || char(0) || 'b' in
//    parentheses (a procedure call keeps its values as they are: the engine binds them);
//  - SELECT Name = expr and 'Name' = expr are expr AS "Name"; SELECT ... INTO T is a CREATE
//    TABLE with the list's types and an INSERT ... SELECT; #t names a TEMP table; INSERT T
//    VALUES gets its INTO; UPDATE ... FROM ... JOIN names the updated table before SET;
//    ORDER BY ... OFFSET n ROWS [FETCH NEXT m ROWS ONLY] is LIMIT m OFFSET n; COUNT_BIG is
//    COUNT; DATALENGTH is kq_datalength(value, 'TYPE');
//  - CREATE TABLE: an IDENTITY column is INTEGER PRIMARY KEY AUTOINCREMENT; CLUSTERED,
//    "(max)", index options and ON [PRIMARY] go. In CREATE TABLE and ALTER TABLE ... ADD a
//    column of a text type (CHAR, VARCHAR, NCHAR, NVARCHAR, TEXT, NTEXT, SYSNAME) gets
//    " COLLATE CI_AS" after its type and size, unless it names a collation already;
//    ALTER TABLE ... ADD keeps its text otherwise. A table made so gets the checks the
//    database's own tables have: the CHECK "kq_len" over its columns of a text or binary type
//    with a written length, and, when it has CHAR(n) or NCHAR(n) columns, two statements after
//    it that make the triggers keeping those values padded to n (TableDefinition);
//  - SET IDENTITY_INSERT T ON|OFF comes as a statement without text naming the table and the
//    setting; an INSERT whose column list names the identity column of a table the schema
//    knows names that table in `explicitIdentityTable` (the engine refuses it, 544, unless the
//    setting is on for it);
//
// Calls the engine registers on each connection, under these names:
//  - kq_convert('TYPE', value[, style[, 'SOURCE']]) for CONVERT(type, value[, style]) and
//    CAST(value AS type); TYPE is the type as written, upper-cased, without blanks or
//    brackets: 'NVARCHAR', 'INT', 'VARCHAR(10)'; SOURCE is the value's type when known;
//  - kq_left(text, n), kq_right(text, n) and kq_isnull(value, replacement[, 'TYPE']) for
//    LEFT, RIGHT and ISNULL, which SQLite cannot parse as function names;
//  - kq_num(amount): an amount kept past a double's digits as the nearest double;
//  - kq_add(a, b) for a "+" between two sides of unknown type: NULL when either is NULL, the
//    two joined when both values are texts, their sum otherwise (texts read as numbers), as
//    SQL Server decides by the column types;
//  - under their own names: GETDATE, ISNUMERIC, ISDATE, STUFF, LEN, CHARINDEX, SPACE, REPLICATE, YEAR, MONTH, DAY,
//    LTRIM, RTRIM, UPPER, LOWER, SUBSTRING, REPLACE, ABS, ROUND, STR, the functions the schema
//    declares for the program (their result of the declared type), and
//    DATEADD, DATEDIFF, DATEPART, DATENAME, whose date part comes as text: DATEADD('dd', 1, x)
//    (DATEADD('mi', 1, x, 'SMALLDATETIME') for a type other than DATETIME).
// @@IDENTITY and SCOPE_IDENTITY() read last_insert_rowid(); a SELECT of nothing else loses its
// FROM, so "SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE" gives one row whatever the table holds.
//
// Procedure calls, which SQLite cannot prepare and the engine emulates, come as one statement
// in this form: "EXEC", one blank, the procedure name without owner, database or brackets,
// then, when there are arguments, one blank and the arguments separated by ", ". A named
// argument is "@Name=value" (no blanks around "="), a value is written as it came (N'x' as
// 'x'). EXEC, EXECUTE and a bare procedure name opening the batch are all read as calls. The
// configuration procedure's input is always named:
//   EXEC sp1_getCfg 'X'  /  EXEC sp1_getCfg @Campo = N'X'  /  sp1_getCfg 'X'
// all give   EXEC sp1_getCfg @Campo='X'
// The texts of rewriteBatch.
QStringList rewriteForSqlite(const QString &sqlServerText,
                             const rewrite::Schema *schema = nullptr);

} // namespace ado
