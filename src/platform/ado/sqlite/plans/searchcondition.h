#pragma once

#include <QList>

namespace ado::rewrite {
class StatementText;
struct Findings;
}

namespace ado::sqlite {

// A grid's search looks for one text in every column:
//   (CONVERT(NVARCHAR,[a]) LIKE '%x%' OR CONVERT(NVARCHAR,[b]) LIKE '%x%' OR ...)
// which the rewrite gives SQLite as two function calls per column and row. A parenthesised
// group made only of such tests of one pattern, joined by OR (each column a name, converted to
// NVARCHAR without length or style from its declared type), is the same expression as one
// kq_likeany call, which reads every row once.
class SearchCondition
{
public:
    // Writes each such group, from the tests the type pass found, as one call; the positions
    // of the groups' opening parentheses, none when it holds no group.
    static QList<int> fuse(rewrite::StatementText &s, const rewrite::Findings &found);
};

} // namespace ado::sqlite
