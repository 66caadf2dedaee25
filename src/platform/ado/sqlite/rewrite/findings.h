#pragma once

#include <QString>

#include <vector>

namespace ado::rewrite {

// What the type pass read in a statement that the engine's plans may write another way, by
// position in the statement, so that a plan works on the rewrite's own reading and never on
// how its output happens to be spelled.
struct Findings
{
    // CONVERT(NVARCHAR, name) LIKE 'pattern' or CAST(name AS NVARCHAR) LIKE 'pattern': a
    // conversion without length or style of a name whose declared type is known, matched with
    // a text literal.
    struct SearchTest
    {
        int first = -1;      // CONVERT or CAST
        int last = -1;       // the pattern
        int nameFirst = -1;
        int nameLast = -1;
        QString type;        // the name's declared type, as kq_convert is told it
        QString typeSuffix;  // what the conversion wrote after the name to tell it
    };
    // value LIKE pattern over char or varchar, told to ignore the value's trailing blanks
    // ("ESCAPE char(1)" after the pattern).
    struct TextLike
    {
        int valueFirst = -1;
        int like = -1;
        int patternFirst = -1;
        int patternLast = -1;
    };

    std::vector<SearchTest> searchTests;
    std::vector<TextLike> textLikes;

    bool empty() const { return searchTests.empty() && textLikes.empty(); }
};

} // namespace ado::rewrite
