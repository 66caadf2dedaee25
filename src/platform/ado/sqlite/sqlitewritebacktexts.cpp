#include "platform/ado/sqlite/sqlitewritebacktexts.h"

#include "platform/ado/sqlite/rewrite/sqliterewrite.h"

namespace ado::sqlite {

namespace {

bool writesValues(const QString &sql)
{
    return sql.startsWith(u"INSERT ", Qt::CaseInsensitive)
        || sql.startsWith(u"UPDATE ", Qt::CaseInsensitive);
}

} // namespace

const QString &WriteBackTexts::text(const QString &sql, const rewrite::Schema *schema)
{
    if (!m_lastSql.isNull() && sql.isSharedWith(m_lastSql))
        return m_lastText;
    if (!writesValues(sql))
        return sql;
    auto it = m_texts.constFind(sql);
    if (it == m_texts.constEnd()) {
        if (m_texts.size() >= 1000)
            m_texts.clear();  // a recordset's few texts come back at once
        const std::vector<SqliteStatement> rewritten = rewriteBatch(sql, schema);
        const bool single = rewritten.size() == 1 && !rewritten.front().refusal
            && !rewritten.front().condition && rewritten.front().guards.isEmpty();
        it = m_texts.insert(sql, single ? rewritten.front().text : sql);
    }
    m_lastSql = sql;
    m_lastText = it.value();
    return m_lastText;
}

void WriteBackTexts::clear()
{
    m_texts.clear();
    m_lastSql.clear();
    m_lastText.clear();
}

} // namespace ado::sqlite
