#include "platform/ado/sqlite/functions/sqlitelikematch.h"

#include "platform/ado/sqlite/functions/sqlitecollation.h"

#include <QChar>

namespace ado::sqlite {

namespace {

// Order of a LIKE range: symbols, then digits, then letters, as SQL Server's collation sorts
// them; within a group, the collation's own order (case ignored, accents after their letter).
int rangeGroup(char32_t c)
{
    if (c > 0xffff)
        return 0;
    const QChar q{char16_t(c)};
    return q.isLetter() ? 2 : q.isDigit() ? 1 : 0;
}

int rangeCompare(char32_t a, char32_t b)
{
    const int ga = rangeGroup(a);
    const int gb = rangeGroup(b);
    if (ga != gb)
        return ga < gb ? -1 : 1;
    if (a > 0xffff || b > 0xffff)
        return a == b ? 0 : a < b ? -1 : 1;
    const char16_t ac[1] = {char16_t(a)};
    const char16_t bc[1] = {char16_t(b)};
    return compareCiAs(QStringView(ac, 1), QStringView(bc, 1));
}

// Whether c lies between lo and hi in the collation's order: [a-c] takes "á" and "B", [0-a]
// takes digits and "A" but no symbol.
bool inRange(char32_t c, char32_t lo, char32_t hi)
{
    return rangeCompare(c, lo) >= 0 && rangeCompare(c, hi) <= 0;
}

// Matches one pattern element at p against the folded character c. Sets *next to the
// element's end. As on SQL Server, "[]" is a set of nothing and an unclosed "[" matches
// nothing.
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
        const qsizetype close = p.indexOf(u']', i + 1);
        *next = close < 0 ? p.size() : close + 1;
        if (close > i + 1) {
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
            return found != negate;
        }
        return false;
    }
    *next = i + 1;
    return foldCase(pc) == c;
}

} // namespace

int likeMaxLength(QStringView p, char32_t escape, bool *endsOpen)
{
    int length = 0;
    bool open = false;
    *endsOpen = false;
    for (qsizetype i = 0; i < p.size();) {
        const char32_t pc = p[i].unicode();
        *endsOpen = pc == u'%' && !(escape && escape == u'%');
        if (*endsOpen) {
            open = true;
            ++i;
            continue;
        }
        // one element, one character of the text: an escaped character, "_", a "[...]" set
        if (escape && pc == escape && i + 1 < p.size()) {
            i += 2;
        } else if (pc == u'[') {
            const qsizetype close = p.indexOf(u']', i + 1);
            i = close < 0 ? p.size() : close + 1;
        } else {
            ++i;
        }
        ++length;
    }
    return open ? -1 : length;
}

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

} // namespace ado::sqlite
