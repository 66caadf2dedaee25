#pragma once

namespace ado::rewrite {

// SQL Server's refusal of a statement nested deeper than it reads ("Some part of your SQL
// statement is nested too deeply").
inline constexpr int kNestedTooDeeply = 191;
inline constexpr char kNestedTooDeeplyText[] =
    "Some part of your SQL statement is nested too deeply. Rewrite the query or break it up "
    "into smaller queries.";

// One level of a recursive walk of the rewrite. A walk counts its levels with a Nesting on
// each recursive step and stops descending once `tooDeep()`; the statement is then refused
// with kNestedTooDeeply instead of exhausting the stack. The limit lies far beyond what SQLite
// parses (about a hundred levels of parentheses), so no statement SQLite could run is refused.
class Nesting
{
public:
    static constexpr int kLimit = 1000;

    Nesting(int &depth, bool &tooDeep) : m_depth(depth)
    {
        if (++m_depth > kLimit)
            tooDeep = true;
    }
    ~Nesting() { --m_depth; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;

private:
    int &m_depth;
};

} // namespace ado::rewrite
