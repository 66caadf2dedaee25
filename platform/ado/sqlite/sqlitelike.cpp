#include "platform/ado/sqlite/sqlitelike.h"

#include "platform/ado/sqlite/sqlitecollation.h"
#include "platform/ado/sqlite/sqlitevalues.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

// Whether c lies between lo and hi in the collation's order: [a-c] takes "á" and "B" as SQL
// Server's accent-sensitive, case-insensitive order does.
bool inRange(char32_t c, char32_t lo, char32_t hi)
{
    if (c > 0xffff || lo > 0xffff || hi > 0xffff)
        return c >= lo && c <= hi;
    const char16_t cc[1] = {char16_t(c)};
    const char16_t lc[1] = {char16_t(lo)};
    const char16_t hc[1] = {char16_t(hi)};
    return compareCiAs(QStringView(cc, 1), QStringView(lc, 1)) >= 0
        && compareCiAs(QStringView(cc, 1), QStringView(hc, 1)) <= 0;
}

// Matches one pattern element at p against the folded character c. Sets *next to the
// element's end. An unclosed "[" is taken literally, as SQL Server does.
bool elementMatches(QStringView p, qsizetype i, char32_t c, char32_t escape, qsizetype *next)
{
    const char32_t pc = p[i].unicode();
    if (escape && pc == escape && i + 1 < p.size()) {
        *next = i + 2;
        return foldCase(p[i + 1].unicode()) == c;
    }
    if (pc == u'_') {
        *next = i + 1;
        return true;
    }
    if (pc == u'[') {
        const qsizetype close = p.indexOf(u']', i + 2);
        if (close > i) {
            qsizetype j = i + 1;
            bool negate = false;
            if (p[j] == u'^' && j + 1 < close) {
                negate = true;
                ++j;
            }
            bool found = false;
            for (; j < close; ++j) {
                const char32_t lo = foldCase(p[j].unicode());
                if (j + 2 < close && p[j + 1] == u'-') {
                    const char32_t hi = foldCase(p[j + 2].unicode());
                    found = found || inRange(c, lo, hi);
                    j += 2;
                } else {
                    found = found || c == lo;
                }
            }
            *next = close + 1;
            return found != negate;
        }
    }
    *next = i + 1;
    return foldCase(pc) == c;
}

} // namespace

bool likeMatch(QStringView p, QStringView t, char32_t escape)
{
    qsizetype pi = 0, ti = 0;
    qsizetype starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == u'%' && !(escape && escape == u'%')) {
            starP = ++pi;
            starT = ti;
            continue;
        }
        qsizetype next = 0;
        if (pi < p.size() && elementMatches(p, pi, foldCase(t[ti].unicode()), escape, &next)) {
            pi = next;
            ++ti;
            continue;
        }
        if (starP < 0)
            return false;
        // Let the last "%" swallow one more character and try again.
        pi = starP;
        ti = ++starT;
    }
    while (pi < p.size() && p[pi] == u'%')
        ++pi;
    return pi == p.size();
}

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
        if (argc == 3) {
            const QStringView e = textOf(argv[2]);
            if (e.size() != 1) {
                sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
                return;
            }
            escape = e[0].unicode();
        }
        // Copy the pattern: reading the second value may move the first one's text.
        const QString pattern = textOf(argv[0]).toString();
        sqlite3_result_int(ctx, likeMatch(pattern, textOf(argv[1]), escape) ? 1 : 0);
    };
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, like, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, like, nullptr, nullptr, nullptr);
}

} // namespace ado::sqlite
