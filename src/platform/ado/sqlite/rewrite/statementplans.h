#pragma once

namespace ado::rewrite {

class StatementText;
struct Findings;

// Passes the engine runs over a statement once the rewrite has read it and before it is written
// out: they edit the same tokens, with what the type pass found, so that no statement is read
// twice.
class StatementPlans
{
public:
    virtual ~StatementPlans() = default;
    virtual void apply(StatementText &s, const Findings &found) const = 0;
};

} // namespace ado::rewrite
