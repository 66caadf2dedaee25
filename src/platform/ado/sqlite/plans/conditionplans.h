#pragma once

#include "platform/ado/sqlite/rewrite/statementplans.h"

namespace ado::sqlite {

// The plans that rework a statement's conditions, run by the rewrite on its own reading of
// each statement: the grid's search folded into one call (SearchCondition), the table it reads
// whole (SearchScan), a LIKE by a text's start bounded for an index (PrefixRange).
class ConditionPlans : public rewrite::StatementPlans
{
public:
    void apply(rewrite::StatementText &s, const rewrite::Findings &found) const override;
};

} // namespace ado::sqlite
