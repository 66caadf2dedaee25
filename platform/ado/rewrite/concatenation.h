#pragma once

#include "platform/ado/rewrite/statementtext.h"

namespace ado::rewrite {

// SQL Server's "+" adds numbers and joins texts; SQLite joins with "||" only. Each "+" is read
// left to right, as SQL Server evaluates a chain, by what its two sides are known to be:
//  - a text (a text literal, a CONVERT to a character type, a function that returns text, or a
//    chain already known to be text): "||", with parentheses around an operand that binds
//    looser than "||" in SQLite (x * 2, an addition made before the join);
//  - otherwise a number (a number literal, a product, a function that returns a number): "+";
//  - otherwise (columns, whose types are not known here): kq_add(a, b), which the engine
//    registers and which decides on the values, as SQL Server decides on the types.
class Concatenation
{
public:
    static void apply(StatementText &s);
};

} // namespace ado::rewrite
