#include "platform/ado/sqlite/functions/sqlitelike.h"

#include "platform/ado/sqlite/functions/sqlitelikepattern.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

// The escape argument of like(): SQLite hands it over as the statement wrote it, the same for
// every row, so it is read from its UTF-8 bytes without a conversion. The type pass marks a
// LIKE over char and varchar values by an escape that opens with U+0001: there, as on SQL
// Server, the matched value's trailing blanks past the pattern's end do not count. False when it is no single
// character.
bool readEscape(sqlite3_value *value, char32_t *escape, bool *blanksIgnored)
{
    const auto *e = sqlite3_value_text(value);
    int n = sqlite3_value_bytes(value);
    *blanksIgnored = n > 0 && e[0] == 1;
    if (*blanksIgnored) {
        ++e;
        --n;
    }
    *escape = 0;
    if (n == 0)
        return *blanksIgnored;
    // One character of the Basic Multilingual Plane, as one UTF-16 unit held it.
    if (n == 1 && e[0] < 0x80)
        *escape = e[0];
    else if (n == 2 && (e[0] & 0xe0) == 0xc0 && (e[1] & 0xc0) == 0x80)
        *escape = char32_t((e[0] & 0x1f) << 6 | (e[1] & 0x3f));
    else if (n == 3 && (e[0] & 0xf0) == 0xe0 && (e[1] & 0xc0) == 0x80 && (e[2] & 0xc0) == 0x80)
        *escape = char32_t((e[0] & 0x0f) << 12 | (e[1] & 0x3f) << 6 | (e[2] & 0x3f));
    return *escape != 0;
}

} // namespace

void registerLike(sqlite3 *db)
{
    auto like = [](sqlite3_context *ctx, int argc, sqlite3_value **argv) {
        // like(pattern, text[, escape]) is how SQLite calls "text LIKE pattern".
        bool null = false;
        for (int i = 0; i < argc; ++i)
            null = null || sqlite3_value_type(argv[i]) == SQLITE_NULL;
        if (null) {
            sqlite3_result_null(ctx);
            return;
        }
        char32_t escape = 0;
        bool blanksIgnored = false;
        if (argc == 3 && !readEscape(argv[2], &escape, &blanksIgnored)) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        // A statement tests one pattern against many rows: it is read once and kept with
        // the statement while the pattern argument stays the same.
        auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern || pattern->escape() != escape) {
            const auto *utf8 = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
            pattern = new LikePattern(
                QString::fromUtf8(utf8, sqlite3_value_bytes(argv[0])), escape);
            sqlite3_set_auxdata(ctx, 0, pattern,
                                [](void *p) { delete static_cast<LikePattern *>(p); });
            pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(ctx, 0));
            if (!pattern) {
                sqlite3_result_error_nomem(ctx);
                return;
            }
        }
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        const int bytes = sqlite3_value_bytes(argv[1]);
        const bool matched = blanksIgnored ? pattern->matchesPastBlanks(text, bytes)
                                           : pattern->matches(text, bytes);
        sqlite3_result_int(ctx, matched ? 1 : 0);
    };
    // UTF-8, the database's own encoding: no conversion of every row's text.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, like, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, like, nullptr, nullptr, nullptr);
}

} // namespace ado::sqlite
