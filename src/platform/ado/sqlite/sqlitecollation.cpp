#include "platform/ado/sqlite/sqlitecollation.h"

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

int compareCiAs(const char *a, int la, const char *b, int lb)
{
    while (la > 0 && a[la - 1] == ' ')
        --la;
    while (lb > 0 && b[lb - 1] == ' ')
        --lb;
    const int n = qMin(la, lb);
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(a[i]);
        const unsigned char cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) & 0x80) {
            // Leave the byte path at the first non-ASCII character.
            return compareCiAs(QString::fromUtf8(a + i, la - i), QString::fromUtf8(b + i, lb - i));
        }
        const int fa = asciiLower(ca);
        const int fb = asciiLower(cb);
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    if (la == lb)
        return 0;
    // One is a prefix of the other: the longer one sorts after, unless its rest starts with a
    // character that the UTF-16 path must judge.
    const char *rest = la > lb ? a + n : b + n;
    if (static_cast<unsigned char>(rest[0]) & 0x80)
        return compareCiAs(QString::fromUtf8(a + n, la - n), QString::fromUtf8(b + n, lb - n));
    return la < lb ? -1 : 1;
}

void registerCollation(sqlite3 *db)
{
    sqlite3_create_collation_v2(
        db, collationName, SQLITE_UTF8, nullptr,
        [](void *, int la, const void *a, int lb, const void *b) {
            return compareCiAs(static_cast<const char *>(a), la, static_cast<const char *>(b), lb);
        },
        nullptr);
}

} // namespace ado::sqlite
