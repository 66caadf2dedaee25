#include "platform/ado/sqlite/plans/speedplans.h"

#include "platform/ado/sqlite/rewrite/sqltokenizer.h"
#include "platform/ado/sqlite/rewrite/statementtext.h"
#include "platform/ado/sqlite/plans/pageplan.h"
#include "platform/ado/sqlite/plans/prefixrange.h"
#include "platform/ado/sqlite/plans/searchcondition.h"
#include "platform/ado/sqlite/plans/searchscan.h"

#include <sqlite3.h>

#include <atomic>

namespace ado::sqlite {

namespace {

// The number a COUNT(*) statement of the page plan answers, run as the engine runs it; -1 when
// it cannot be run here (a failure, a parameter), and the page is then read from the start.
qint64 rowCount(sqlite3 *db, const QString &countSql, const SpeedPlans::Rewrite &rewrite)
{
    std::vector<SqliteStatement> statements;
    try {
        statements = rewrite(countSql);
    } catch (...) {
        return -1;
    }
    if (statements.size() != 1 || statements[0].refusal != 0)
        return -1;
    const QString planned = SpeedPlans::planText(statements[0]);
    const QByteArray text = (planned.isEmpty() ? statements[0].text : planned).toUtf8();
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

QString SpeedPlans::planText(const SqliteStatement &statement)
{
    // The rewrite says what it wrote: most statements hold nothing a pass reworks and are not
    // read again.
    const bool search = statement.convertsToNvarchar;
    const bool prefix = statement.likeOverText;
    if (!search && !prefix)
        return QString();
    const std::vector<rewrite::SqlToken> tokens = rewrite::SqlTokenizer::tokenize(statement.text);
    if (tokens.empty())
        return QString();
    rewrite::StatementText s(statement.text, tokens, 0, int(tokens.size()) - 1);
    bool changed = false;
    if (search) {
        const QList<int> groups = SearchCondition::fuse(s);
        changed = !groups.isEmpty();
        SearchScan::readWholeTables(s, groups);
    }
    if (prefix)
        changed = PrefixRange::bound(s) || changed;
    return changed ? s.render() : QString();
}

std::vector<SqliteStatement> SpeedPlans::planned(const QString &sql, sqlite3 *db,
                                                 const Rewrite &rewrite)
{
    if (!enabled())
        return rewrite(sql);
    const QString page = PagePlan::cheaper(sql, db, [&](const QString &countSql) {
        return rowCount(db, countSql, rewrite);
    });
    std::vector<SqliteStatement> statements = rewrite(page.isEmpty() ? sql : page);
    for (SqliteStatement &statement : statements) {
        const QString text = planText(statement);
        if (!text.isEmpty())
            statement.text = text;
    }
    return statements;
}

} // namespace ado::sqlite
