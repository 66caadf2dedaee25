#include "platform/ado/sqlite/rewrite/insertselectrows.h"

#include "platform/ado/sqlite/rewrite/storedvalue.h"

#include <QStringList>

namespace ado::rewrite {

void InsertSelectRows::apply(StatementText &s, const TypedExpressions &types)
{
    const int select = types.insertSelectWithStar();
    const std::vector<SqlType> &targets = types.insertTargets();
    if (select < 0 || targets.empty())
        return;
    bool converts = false;
    for (const SqlType &t : targets)
        converts = converts || StoredValue::convertsOnTheWay(t);
    if (!converts)
        return;
    int last = s.size() - 1;
    while (last > select && s.kindAt(last) == TokenKind::Semicolon)
        --last;
    QStringList names, values;
    for (size_t i = 0; i < targets.size(); ++i) {
        const QString name = QStringLiteral("kq_c%1").arg(i + 1);
        const StoredValue stored = StoredValue::into(targets[i]);
        names << name;
        values << stored.before + name + stored.after;
    }
    s.prepend(select, QStringLiteral("WITH kq_rows(%1) AS (").arg(names.join(u", ")));
    s.append(last, QStringLiteral(") SELECT %1 FROM kq_rows").arg(values.join(u", ")));
}

} // namespace ado::rewrite
