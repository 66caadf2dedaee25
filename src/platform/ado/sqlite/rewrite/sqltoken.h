#pragma once

#include "platform/ado/sqlite/rewrite/sqlkeyword.h"

#include <cstdint>

namespace ado::rewrite {

enum class TokenKind : std::uint8_t {
    Space,       // blanks, tabs and line ends
    Comment,     // -- to the end of the line, or /* ... */ (nested as SQL Server nests them)
    Word,        // names, keywords, @variables, @@functions, #temporary tables
    String,      // 'text' with doubled apostrophes
    NString,     // N'text'
    QuotedName,  // [name] with doubled ], or "name" with doubled "
    Number,
    Open,        // (
    Close,       // )
    Comma,
    Dot,
    Semicolon,
    Operator,    // + - * / % = < > <= >= <> != || and the like
};

struct SqlToken
{
    int start = 0;
    int length = 0;
    TokenKind kind = TokenKind::Space;
    Keyword keyword = Keyword::None;
    int match = -1;  // for ( and ): index of the partner parenthesis, -1 when unbalanced

    bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
    bool is(Keyword k) const { return kind == TokenKind::Word && keyword == k; }
};

} // namespace ado::rewrite
