#include "platform/ado/sqlite/plans/conditionplans.h"

#include "platform/ado/sqlite/plans/prefixrange.h"
#include "platform/ado/sqlite/plans/searchcondition.h"
#include "platform/ado/sqlite/plans/searchscan.h"

namespace ado::sqlite {

void ConditionPlans::apply(rewrite::StatementText &s, const rewrite::Findings &found) const
{
    SearchScan::readWholeTables(s, SearchCondition::fuse(s, found));
    PrefixRange::bound(s, found);
}

} // namespace ado::sqlite
