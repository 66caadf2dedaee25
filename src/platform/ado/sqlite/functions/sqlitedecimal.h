// Amounts are stored as the double nearest their decimal value (REAL, or text past 15 digits):
// comparing two of them compares the decimals exactly, and every decimal function reads its
// arguments back as the decimals they stand for and writes its result in the same form, so no
// binary noise is summed or stored. Dates are stored as "YYYY-MM-DD HH:MM:SS[.mmm]"
// (milliseconds to DATETIME's three-hundredths of a second). Comparisons follow SQL Server's
// database collation through `CI_AS`: the rewrite names it wherever SQLite would compare binary
// (after text literals that are comparison operands, BETWEEN bounds and simple-CASE WHEN values,
// after the tested value of an IN list of texts, and after the type of every text column in
// CREATE TABLE and ALTER TABLE … ADD); LIKE ranges ([a-f]) follow the same order.

#pragma once

#include <QString>
#include <QStringView>

struct sqlite3;
struct sqlite3_value;
struct sqlite3_context;

// Exact decimal arithmetic over the values SQLite holds for MONEY and DECIMAL columns: a stored
// amount is the double nearest its decimal value (or its text as a BLOB when 15 digits cannot
// hold it),
// so an amount read back as a decimal is the one written, and every result is written back in
// the same form. Comparing two such doubles compares the decimals exactly.
namespace ado::sqlite {

struct Decimal
{
    __int128 units = 0;  // value × 10^scale
    int scale = 0;
};

// A stored value as a decimal: integers, doubles (the shortest decimal that reads back as the
// same double, up to 15 places) and numeric texts. False for anything else.
bool decimalOf(sqlite3_value *value, Decimal *out);
bool decimalOf(double value, Decimal *out);
bool parseDecimal(QStringView text, Decimal *out);
// Rounds half away from zero to `scale` places (never adds places).
Decimal rounded(const Decimal &d, int scale);
QString decimalText(const Decimal &d, int minimumPlaces = 0);
int digitCount(const Decimal &d);
// The result of a function in the stored form.
void resultDecimal(sqlite3_context *ctx, const Decimal &d);

// kq_dadd, kq_dsub, kq_dmul, kq_ddiv, kq_num (an amount as a number SQL compares), and the
// aggregates kq_sum and kq_avg.
void registerDecimalFunctions(sqlite3 *db);

} // namespace ado::sqlite
