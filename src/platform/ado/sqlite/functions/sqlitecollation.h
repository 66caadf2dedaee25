#pragma once

#include <QStringView>

struct sqlite3;

namespace ado::sqlite {

// The collation the schema declares on its text columns. It compares as SQL Server's usual
// collation does: letter case ignored, trailing blanks ignored, accents kept (an accented
// letter sorts right after its plain one, and "ñ" after "n").
inline constexpr char collationName[] = "CI_AS";

// Registers the collation on a connection.
void registerCollation(sqlite3 *db);

// The comparison itself (negative, zero, positive), on UTF-8 and on UTF-16 texts.
int compareCiAs(const char *a, int lengthA, const char *b, int lengthB);
int compareCiAs(QStringView a, QStringView b);

// One character folded for comparison: lower case, accents kept.
char32_t foldCase(char32_t c);

} // namespace ado::sqlite
