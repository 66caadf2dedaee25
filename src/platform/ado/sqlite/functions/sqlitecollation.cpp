#include "platform/ado/sqlite/functions/sqlitecollation.h"

#include <QChar>
#include <QString>

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

int asciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

QStringView trimTrailingBlanks(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.first(n);
}

// Primary weight: the base letter without case or accent; "ñ" is a letter of its own.
unsigned primaryWeight(char32_t c)
{
    const char32_t folded = foldCase(c);
    if (folded < 0x80)
        return unsigned(folded) * 2;
    if (folded == U'ñ')
        return unsigned(U'n') * 2 + 1;
    const QString decomposition = QChar::decomposition(folded);
    if (!decomposition.isEmpty()
        && QChar::decompositionTag(folded) == QChar::Canonical) {
        const char32_t base = decomposition.at(0).unicode();
        if (base < 0x80)
            return unsigned(base) * 2;
    }
    return unsigned(folded) * 2;
}

} // namespace

char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return char32_t(asciiLower(static_cast<unsigned char>(c)));
    return QChar::toLower(c);
}

int compareCiAs(QStringView a, QStringView b)
{
    a = trimTrailingBlanks(a);
    b = trimTrailingBlanks(b);
    // Primary strength decides first; accents only break ties.
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned pa = primaryWeight(a[i].unicode());
        const unsigned pb = primaryWeight(b[i].unicode());
        if (pa != pb)
            return pa < pb ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t fa = foldCase(a[i].unicode());
        const char32_t fb = foldCase(b[i].unicode());
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return 0;
}

namespace {

// Below U+0250 (the Latin letters and their accented forms) the weights come from a table that
// the UTF-16 path's own functions fill once: sorting a million names then costs no allocation
// per comparison.
constexpr char32_t latinEnd = 0x250;

struct LatinWeights
{
    unsigned primary[latinEnd];
    char32_t folded[latinEnd];

    LatinWeights()
    {
        for (char32_t c = 0; c < latinEnd; ++c) {
            primary[c] = primaryWeight(c);
            folded[c] = foldCase(c);
        }
    }
};

const LatinWeights &latin()
{
    static const LatinWeights weights;
    return weights;
}

// The characters of UTF-8 text [p, end) into out; false when one is not below latinEnd, the
// text is no valid UTF-8, or out is full: the UTF-16 path then judges.
template <int N>
bool decodeLatin(const char *p, const char *end, char32_t (&out)[N], int *count)
{
    int n = 0;
    while (p < end) {
        if (n == N)
            return false;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            out[n++] = c;
            ++p;
            continue;
        }
        // Two bytes cover U+0080 to U+07FF; the table ends at U+0250 (lead byte 0xC9).
        if (c < 0xC2 || c > 0xC9 || end - p < 2)
            return false;
        const unsigned char d = static_cast<unsigned char>(p[1]);
        if ((d & 0xC0) != 0x80)
            return false;
        const char32_t cp = (char32_t(c & 0x1F) << 6) | (d & 0x3F);
        if (cp >= latinEnd)
            return false;
        out[n++] = cp;
        p += 2;
    }
    *count = n;
    return true;
}

// What compareCiAs(QStringView, QStringView) answers for the two texts (blanks already
// trimmed), or 2 when a character lies past the table.
int compareLatin(const char *a, int la, const char *b, int lb)
{
    char32_t ca[256];
    char32_t cb[256];
    int na = 0;
    int nb = 0;
    if (!decodeLatin(a, a + la, ca, &na) || !decodeLatin(b, b + lb, cb, &nb))
        return 2;
    const LatinWeights &w = latin();
    const int n = qMin(na, nb);
    for (int i = 0; i < n; ++i) {
        if (w.primary[ca[i]] != w.primary[cb[i]])
            return w.primary[ca[i]] < w.primary[cb[i]] ? -1 : 1;
    }
    if (na != nb)
        return na < nb ? -1 : 1;
    for (int i = 0; i < n; ++i) {
        if (w.folded[ca[i]] != w.folded[cb[i]])
            return w.folded[ca[i]] < w.folded[cb[i]] ? -1 : 1;
    }
    return 0;
}

// The rest of two texts whose beginnings compared equal.
int compareRest(const char *a, int la, const char *b, int lb)
{
    const int latinAnswer = compareLatin(a, la, b, lb);
    if (latinAnswer != 2)
        return latinAnswer;
    return compareCiAs(QString::fromUtf8(a, la), QString::fromUtf8(b, lb));
}

} // namespace

int compareCiAs(const char *a, int la, const char *b, int lb)
{
    while (la > 0 && a[la - 1] == ' ')
        --la;
    while (lb > 0 && b[lb - 1] == ' ')
        --lb;
    // Texts of ASCII alone fold by letter case only: they compare byte by byte, and the first
    // difference decides, as it does for the primary weights of the UTF-16 path.
    const int n = qMin(la, lb);
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca == cb && ca < 0x80)
            continue;
        if ((ca | cb) & 0x80)
            return compareRest(a + i, la - i, b + i, lb - i);
        const int fa = asciiLower(ca);
        const int fb = asciiLower(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (la == lb)
        return 0;
    // One is a prefix of the other: the longer one sorts after, unless its rest starts with a
    // character that the path for accents must judge.
    const char *rest = la > lb ? a + n : b + n;
    if (static_cast<unsigned char>(rest[0]) & 0x80)
        return compareRest(a + n, la - n, b + n, lb - n);
    return la < lb ? -1 : 1;
}

void registerCollation(sqlite3 *db)
{
    // The Bloom filter of a join hashes a text by its length, so it drops rows whose texts
    // are equal under this collation but differ in trailing blanks ('Ana ' = 'ANA'): joins of
    // two text columns lost them. The filter is a shortcut only; without it the join compares
    // through the collation.
    constexpr int bloomFilter = 0x00080000;
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, bloomFilter);
    sqlite3_create_collation_v2(
        db, collationName, SQLITE_UTF8, nullptr,
        [](void *, int la, const void *a, int lb, const void *b) {
            return compareCiAs(static_cast<const char *>(a), la, static_cast<const char *>(b), lb);
        },
        nullptr);
}

} // namespace ado::sqlite
