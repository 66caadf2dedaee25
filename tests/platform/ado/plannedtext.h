#pragma once

#include "platform/ado/sqlite/plans/conditionplans.h"
#include "platform/ado/sqlite/rewrite/sqliterewrite.h"

#include <QString>

// The text of the last statement SQLite runs for a SQL Server batch: with the engine's
// condition plans, and as the rewrite writes it when the plans are off.
inline QString plannedText(const QString &sql, const ado::rewrite::Schema *schema)
{
    static const ado::sqlite::ConditionPlans plans;
    const std::vector<ado::SqliteStatement> statements = ado::rewriteBatch(sql, schema, &plans);
    return statements.empty() ? QString() : statements.back().text;
}

inline QString writtenText(const QString &sql, const ado::rewrite::Schema *schema)
{
    const std::vector<ado::SqliteStatement> statements = ado::rewriteBatch(sql, schema);
    return statements.empty() ? QString() : statements.back().text;
}
