#pragma once

#include "platform/ado/sqlite/rewrite/sqlitestatement.h"
#include "platform/ado/sqlite/rewrite/sqltoken.h"

#include <QString>

#include <vector>

namespace ado::rewrite {

// What SQLite would read shorter than SQL Server does. SQLite stops at a NUL character even
// when told the text's length, and reads an unclosed block comment to the end of the text, so
// either would run a statement cut short (a DELETE without its WHERE).
class TextGuard
{
public:
    // The batch's refusal, or a statement whose `refusal` is 0: 113 for a block comment that
    // never closes, 102 for a NUL outside a text literal and outside a comment.
    static SqliteStatement refusal(const QString &text, const std::vector<SqlToken> &tokens);
    // The text with the NULs of its comments made blanks (same length, same tokens).
    static QString blankCommentNuls(const QString &text, const std::vector<SqlToken> &tokens);
    // A NUL left in a text literal of the statements is written as the character it is:
    // 'a<NUL>b' becomes ('a'||char(0)||'b'). Procedure calls keep theirs: the engine reads and
    // binds their values itself.
    static void spellLiteralNuls(std::vector<SqliteStatement> &statements);
};

inline constexpr int kSyntaxError = 102;
inline constexpr int kMissingEndComment = 113;

} // namespace ado::rewrite
