// The type pass, `TypedExpressions`:
// - reads every expression of a statement by SQL Server's precedence and decides its `SqlType`
//   from the declared types a `Scope` finds (`Schema`, read by `sqlite/sqliteschema` at open and
//   after a CREATE, ALTER or DROP);
// - rewrites what SQLite would compute otherwise, rule by rule (README.md beside this file has
//   the catalogue);
// - tells which text literals stand where a date is meant, and the type of each column the
//   statement returns.
// Files: the reader (`typedexpressions.cpp`), comparisons by the collation
// (`typedcomparisons.cpp`), calls, CONVERT and CAST (`typedexpressions_calls.cpp`), what a
// value becomes in its column (`typedexpressions_storage.cpp`, through `storedvalue.h`).

#pragma once

#include "platform/ado/sqlite/rewrite/findings.h"
#include "platform/ado/sqlite/rewrite/nesting.h"
#include "platform/ado/sqlite/rewrite/scope.h"
#include "platform/ado/sqlite/rewrite/statementtext.h"

#include <QVector>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace ado::rewrite {

// The type pass: reads every expression of a statement by SQL Server's precedence, decides its
// type from the declared types in scope, and rewrites what SQLite would compute otherwise:
//  - "+" joins texts (||), adds numbers, adds days to a date (kq_dayadd), or is decided on the
//    values (kq_add) when neither side's type is known; "-" of a date subtracts days;
//  - + - * / and SUM/AVG of MONEY and DECIMAL values compute in decimal (kq_dadd, kq_dsub,
//    kq_dmul, kq_ddiv, kq_sum, kq_avg);
//  - CAST and CONVERT become kq_convert('TYPE', value, style, 'SOURCE TYPE');
//  - a text compared with a number is converted to the number's type, as SQL Server does;
//  - a SELECT list's "Name = expr" and "'Name' = expr" become "expr AS Name".
// It also tells which text literals stand in a date context and the type of each column the
// statement returns.
class TypedExpressions
{
public:
    // How a text literal is to be read.
    enum LiteralContext : std::uint8_t {
        TextContext,     // stays the text it is
        DateContext,     // a date (also in the unseparated form yyyymmdd)
        UnknownContext,  // compared with something of unknown type: a date when it reads so
        NumberContext,   // written as the number it stands for, where a number is
        ConvertedContext,  // the argument of a conversion the pass wrote around it: as it is
    };
    struct ResultColumn
    {
        SqlType type;
        QString name;        // the alias or the column name, empty when there is none
        int starColumns = 0; // for * and t.*: how many columns it stands for, -1 unknown
        QVector<const Schema::Table *> starTables;  // the tables a * stands for
        int first = -1;      // where its expression stands, when it is one
        int last = -2;
    };

    TypedExpressions(StatementText &s, const Scope &scope);

    void run();
    // The statement nests deeper than the pass walks: it is refused (kNestedTooDeeply).
    bool tooDeep() const { return m_tooDeep; }
    // A SQL Server error refusing the statement before it runs (0 for none) and its text.
    int refusal() const { return m_tooDeep ? kNestedTooDeeply : m_refusal; }
    const QString &refusalText() const { return m_refusalText; }
    // What it read that the engine's plans may write another way.
    const Findings &findings() const { return m_found; }

    LiteralContext literalContext(int k) const { return LiteralContext(m_literal[k]); }
    // The columns of the statement's own SELECT list, empty when it returns none.
    const QVector<ResultColumn> &resultColumns() const { return m_result; }
    // INSERT ... SELECT whose list holds a *: the position of its SELECT (-1 for any other
    // statement) and the types of the columns it fills, in order.
    int insertSelectWithStar() const { return m_insertStar ? m_insertSelect : -1; }
    const std::vector<SqlType> &insertTargets() const { return m_insertTargets; }

    struct Operand
    {
        int first = -1;
        int last = -2;
        SqlType type;
        bool bare = false;   // holds an operator SQLite reads with another precedence
        bool star = false;
        bool number = false; // a number of unknown type (a product, a SUM of unknowns)
        bool valid() const { return last >= first && first >= 0; }
    };

    // `leading`: the operand that ends just before lo, when the range goes on from it (a
    // predicate's left side read as an expression: its LIKE or comparison still sees it).
    SqlType range(int lo, int hi, std::vector<Operand> *items = nullptr);
    SqlType range(int lo, int hi, std::vector<Operand> *items, const Operand &leading);
    Operand expression(int k, int hi);

private:
    Operand term(int k, int hi);
    Operand factor(int k, int hi);
    Operand primary(int k, int hi);
    Operand call(int k, int hi);
    Operand convertCall(int k, int close);
    Operand castCall(int k, int close);
    Operand caseExpression(int k, int hi);
    Operand combine(const Operand &left, int op, const Operand &right);
    void asFunction(const QString &name, const Operand &left, int op, const Operand &right,
                    const QString &extra = QString());
    void wrap(const Operand &o);
    bool isColumn(const Operand &o) const;
    // The operand compares by the engine's collation.
    void collate(const Operand &o);
    // A text computed by an expression (not a column, a literal or a variable) compares as a
    // column's value does: it names the engine's collation, unless its comparison decides it.
    void collateComputed(const Operand &o);
    // How the operand compares is decided: no collation is added to it any more.
    void settle(const Operand &o);
    // The operand is the tested value of a comparison, BETWEEN, IN (list) or LIKE that follows
    // it, which decides how it compares.
    bool comparedAfter(const Operand &o) const;
    void dateMeetsText(const Operand &date, const Operand &text);
    // The computed texts among a SELECT's columns (select..end its list) where the rows are
    // compared by them: all under DISTINCT, in a UNION, EXCEPT or INTERSECT and in a subquery,
    // those its ORDER BY names by alias or position.
    void collateResultColumns(int select, int end, const QVector<ResultColumn> &columns);
    // An int or bigint result that may leave its type's range (8115).
    void checkWhole(int first, int last, const SqlType &type);
    void compared(const Operand &a, const Operand &b, bool assignment = false);
    void comparedWithMembers(const Operand &tested, const std::vector<Operand> &members);
    void convertText(const Operand &text, const SqlType &to);
    void textToNumber(const Operand &text, const SqlType &to);
    void guardDivisor(const Operand &divisor);
    void unionColumns(QVector<ResultColumn> &columns, const QVector<ResultColumn> &next,
                      std::vector<std::vector<Operand>> &branches);
    void convertTextBranches(const SqlType &type, const std::vector<Operand> &branches);
    void likeBlanks(const Operand &matched, const Operand &pattern, int hi);
    // A conversion to NVARCHAR without length or style of a name of known type, at k: a search
    // test when a LIKE of a text literal follows it.
    void nvarcharOfName(int k, const Operand &name, const QString &suffix);
    void searchTest(const Operand &converted, const Operand &pattern);
    void asNumber(const Operand &o);
    void markLiteral(const Operand &o, LiteralContext context);
    int selectList(int select, int hi, QVector<ResultColumn> *columns);
    int endOfCase(int k, int hi) const;
    void findCaseEnds();
    void checkPrecisions();
    // Reads the VALUES of an INSERT; the position after its table and column list (0 for
    // any other statement).
    int insertValues();
    SqlType literalType(int k) const;

    StatementText &m_s;
    const Scope &m_scope;
    void toColumn(int first, int last, const SqlType &type);
    void toBit(int first, int last);
    void storedColumns(const QVector<ResultColumn> &columns);
    void toSizedText(int first, int last, const SqlType &type);
    bool storedAsIs(int k, const SqlType &type) const;
    bool isAssignment(const Operand &left, int op) const;

    std::vector<std::uint8_t> m_literal;
    struct Stored
    {
        int first;
        int last;
        SqlType type;
    };
    std::vector<Stored> m_stored;  // values stored into columns whose type converts them
    int m_insertSelect = -1;       // the SELECT of INSERT ... SELECT
    int m_values = -1;             // the VALUES of INSERT ... VALUES
    std::vector<SqlType> m_insertTargets;  // and the types of the columns it fills
    bool m_insertStar = false;     // and its list holds a *
    std::vector<std::pair<int, QString>> m_aliases;  // "Name = expr" as "expr AS Name"
    QVector<ResultColumn> m_result;
    bool m_resultTaken = false;
    std::set<std::pair<int, int>> m_asNumber;  // operands already read through kq_num
    std::set<std::pair<int, int>> m_moneyOperands;  // the whole expressions typed money
    std::set<std::pair<int, int>> m_collated;  // operands whose collation is decided
    std::vector<int> m_caseEnd;  // position of each CASE's END, -1 for none
    int m_depth = 0;
    bool m_tooDeep = false;
    Findings m_found;
    std::vector<Findings::SearchTest> m_nvarcharOfName;
    int m_refusal = 0;
    QString m_refusalText;
};

} // namespace ado::rewrite
