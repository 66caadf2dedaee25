#pragma once

struct sqlite3_context;
struct sqlite3_value;

namespace ado::sqlite {

// CONVERT(NVARCHAR, column) of a text or whole-number column, as a grid's search writes it for
// every column of every row it looks through: answered from the stored UTF-8 value, without
// the Qt values of the general conversion. Takes kq_convert's arguments; false, with nothing
// answered, for any conversion that needs the general path.
bool convertQuickly(sqlite3_context *ctx, int argc, sqlite3_value **argv);

// The UTF-8 text CONVERT(NVARCHAR, value) gives, `source` the value's declared type (or null),
// where that needs no general conversion; it lives as long as `value` or `out`.
struct QuickText
{
    const char *text = nullptr;
    int bytes = 0;
    char digits[24];
};
bool quickText(sqlite3_value *value, sqlite3_value *source, QuickText *out);

} // namespace ado::sqlite
