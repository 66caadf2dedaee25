#include "platform/ado/sqlite/functions/sqlitequickconvert.h"

#include <sqlite3.h>

#include <cstring>
#include <initializer_list>

namespace ado::sqlite {

namespace {

// Without a length, SQL Server converts to 30 characters.
constexpr int defaultLength = 30;

bool textIs(sqlite3_value *v, const char *name)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text && std::strcmp(text, name) == 0;
}

bool wholeNumberType(sqlite3_value *v)
{
    for (const char *name : {"INT", "INTEGER", "BIGINT", "SMALLINT", "TINYINT", "BIT"}) {
        if (textIs(v, name))
            return true;
    }
    return false;
}

bool dateType(sqlite3_value *v)
{
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const char *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text
        && (std::strncmp(text, "DATE", 4) == 0 || std::strcmp(text, "SMALLDATETIME") == 0);
}

} // namespace

bool quickText(sqlite3_value *value, sqlite3_value *source, QuickText *out)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_TEXT: {
        // A text of at most 30 bytes has at most 30 characters: it stays as it is.
        if (source && dateType(source))
            return false;
        const unsigned char *text = sqlite3_value_text(value);
        const int bytes = sqlite3_value_bytes(value);
        if (!text || bytes > defaultLength)
            return false;
        out->text = reinterpret_cast<const char *>(text);
        out->bytes = bytes;
        return true;
    }
    case SQLITE_INTEGER: {
        if (!source || !wholeNumberType(source))
            return false;
        // Digits written backwards: a format call per row costs more than the search.
        const sqlite3_int64 number = sqlite3_value_int64(value);
        sqlite3_uint64 rest = number < 0 ? 0 - sqlite3_uint64(number) : sqlite3_uint64(number);
        char *end = out->digits + sizeof out->digits;
        char *at = end;
        do {
            *--at = char('0' + rest % 10);
            rest /= 10;
        } while (rest);
        if (number < 0)
            *--at = '-';
        out->text = at;
        out->bytes = int(end - at);
        return true;
    }
    default:
        return false;
    }
}

bool convertQuickly(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // kq_convert('TYPE', value[, style[, 'SOURCE']]), with no style
    if (argc < 2 || argc > 4 || (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL))
        return false;
    if (!textIs(argv[0], "NVARCHAR") && !textIs(argv[0], "VARCHAR"))
        return false;
    QuickText quick;
    if (!quickText(argv[1], argc == 4 ? argv[3] : nullptr, &quick))
        return false;
    sqlite3_result_text(ctx, quick.text, quick.bytes, SQLITE_TRANSIENT);
    return true;
}

} // namespace ado::sqlite
