#include "platform/ado/sqlite/plans/speedplans.h"

#include "platform/ado/sqlite/plans/conditionplans.h"
#include "platform/ado/sqlite/plans/pageplan.h"

#include <sqlite3.h>

#include <atomic>

namespace ado::sqlite {

namespace {

const ConditionPlans &conditionPlans()
{
    static const ConditionPlans plans;
    return plans;
}

// The number a COUNT(*) statement of the page plan answers, run as the engine runs it; -1 when
// it cannot be run here (a failure, a parameter), and the page is then read from the start.
qint64 rowCount(sqlite3 *db, const QString &countSql, const SpeedPlans::Rewrite &rewrite)
{
    std::vector<SqliteStatement> statements;
    try {
        statements = rewrite(countSql, &conditionPlans());
    } catch (...) {
        return -1;
    }
    if (statements.size() != 1 || statements[0].refusal != 0)
        return -1;
    const QByteArray text = statements[0].text.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    qint64 rows = -1;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) == SQLITE_OK
        && sqlite3_bind_parameter_count(stmt) == 0 && sqlite3_step(stmt) == SQLITE_ROW
        && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER)
        rows = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return rows;
}

std::atomic<bool> &switchedOn()
{
    static std::atomic<bool> on{qEnvironmentVariable("KQ_SQLITE_PLANS").compare(
                                    QStringLiteral("off"), Qt::CaseInsensitive)
                                != 0};
    return on;
}

} // namespace

bool SpeedPlans::enabled()
{
    return switchedOn().load(std::memory_order_relaxed);
}

void SpeedPlans::setEnabled(bool on)
{
    switchedOn().store(on);
}

std::vector<SqliteStatement> SpeedPlans::planned(const QString &sql, sqlite3 *db,
                                                 const Rewrite &rewrite)
{
    if (!enabled())
        return rewrite(sql, nullptr);
    const QString page = PagePlan::cheaper(sql, db, [&](const QString &countSql) {
        return rowCount(db, countSql, rewrite);
    });
    return rewrite(page.isEmpty() ? sql : page, &conditionPlans());
}

} // namespace ado::sqlite
