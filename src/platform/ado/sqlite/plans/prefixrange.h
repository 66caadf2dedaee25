#pragma once

namespace ado::rewrite {
class StatementText;
struct Findings;
}

namespace ado::sqlite {

// A look-up's search by the start of a text, "col LIKE 'abc%'", is the engine's own LIKE, which
// SQLite cannot answer from an index. Every text that starts with "abc" (letter case ignored,
// accents kept, as LIKE and the CI_AS collation both read them) sorts, by CI_AS, at or after
// "abc" and before "abd": the collation orders by the letters' base weights first, and the
// weight of the last letter of "abd" is above that of any character that folds to "c". So
//   (col LIKE 'abc%' AND col >= 'abc' COLLATE CI_AS AND col < 'abd' COLLATE CI_AS)
// is the same condition, NULL included, and SQLite reads the range from an index of col by
// CI_AS when there is one. Only char and varchar columns, which hold texts (the rewrite marks
// their LIKE with "ESCAPE char(1)"), and a pattern of plain characters and one "%" at its end,
// whose last character is an ASCII letter or digit.
class PrefixRange
{
public:
    // Bounds each such LIKE the type pass found.
    static void bound(rewrite::StatementText &s, const rewrite::Findings &found);
};

} // namespace ado::sqlite
