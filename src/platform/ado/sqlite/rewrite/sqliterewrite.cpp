#include "platform/ado/sqlite/rewrite/sqliterewrite.h"

#include "platform/ado/sqlite/rewrite/batchsplitter.h"
#include "platform/ado/sqlite/rewrite/nesting.h"
#include "platform/ado/sqlite/rewrite/sqltokenizer.h"
#include "platform/ado/sqlite/rewrite/statementrewriter.h"
#include "platform/ado/sqlite/rewrite/textguard.h"

namespace ado {

namespace {

using namespace rewrite;

// Walks the statements of a batch, following IF ... ELSE and BEGIN ... END blocks.
class BatchReader
{
public:
    BatchReader(const QString &text, std::vector<SqlToken> tokens, const Schema *schema,
                const StatementPlans *plans)
        : m_text(text), m_tokens(std::move(tokens)),
          m_ranges(BatchSplitter::split(text, m_tokens)), m_schema(schema), m_plans(plans)
    {
    }

    std::vector<SqliteStatement> run()
    {
        while (m_next < m_ranges.size() && !m_tooDeep && (m_out.empty() || !m_out.back().refusal))
            statement({});
        for (SqliteStatement &s : m_out) {
            if (s.refusal)
                return {std::move(s)};
        }
        if (m_tooDeep) {
            SqliteStatement refused;
            refused.refusal = kNestedTooDeeply;
            refused.text = QString::fromLatin1(kNestedTooDeeplyText);
            return {refused};
        }
        return std::move(m_out);
    }

private:
    StatementText textOf(size_t i) const
    {
        return StatementText(m_text, m_tokens, m_ranges[i].first, m_ranges[i].last);
    }

    void statement(const QVector<int> &guards)
    {
        // IF and BEGIN blocks nest by recursion
        const Nesting level(m_depth, m_tooDeep);
        if (m_tooDeep)
            return;
        StatementText s = textOf(m_next);
        const bool first = m_next == 0;
        ++m_next;
        const Keyword keyword = s.keywordAt(0);
        if (keyword == Keyword::If && s.size() > 1) {
            s.replace(0, QStringLiteral("SELECT CASE WHEN"));
            const size_t at = m_out.size();
            StatementRewriter::rewrite(s, false, m_schema, m_plans, m_out);
            // after the whole condition, with all the passes wrote on its last token
            if (m_out.size() > at && !m_out.back().refusal)
                m_out.back().text += QStringLiteral(" THEN 1 ELSE 0 END");
            for (size_t i = at; i < m_out.size(); ++i) {
                m_out[i].condition = true;
                m_out[i].guards = guards;
                m_out[i].columnTypes.clear();
            }
            const int condition = int(m_out.size()) - 1;
            if (m_next < m_ranges.size())
                statement(guards + QVector<int>{condition * 2 + 1});
            if (m_next < m_ranges.size() && textOf(m_next).isKeyword(0, Keyword::Else)) {
                ++m_next;
                if (m_next < m_ranges.size())
                    statement(guards + QVector<int>{condition * 2});
            }
            return;
        }
        if (keyword == Keyword::Begin && s.size() == 1) {
            while (m_next < m_ranges.size() && !m_tooDeep
                   && !textOf(m_next).isKeyword(0, Keyword::End))
                statement(guards);
            if (m_next < m_ranges.size())
                ++m_next;
            return;
        }
        if (keyword == Keyword::Else)
            return;  // an ELSE without its IF: SQL Server refuses it too, SQLite will
        const size_t at = m_out.size();
        StatementRewriter::rewrite(s, first, m_schema, m_plans, m_out);
        for (size_t i = at; i < m_out.size(); ++i)
            m_out[i].guards = guards;
    }

    const QString &m_text;
    std::vector<SqlToken> m_tokens;
    std::vector<BatchSplitter::Range> m_ranges;
    const Schema *m_schema;
    const StatementPlans *m_plans;
    size_t m_next = 0;
    std::vector<SqliteStatement> m_out;
    int m_depth = 0;
    bool m_tooDeep = false;
};

} // namespace

std::vector<SqliteStatement> rewriteBatch(const QString &sqlServerText,
                                          const rewrite::Schema *schema,
                                          const rewrite::StatementPlans *plans)
{
    std::vector<SqlToken> tokens = SqlTokenizer::tokenize(sqlServerText);
    SqliteStatement refused = TextGuard::refusal(sqlServerText, tokens);
    if (refused.refusal)
        return {std::move(refused)};
    if (!sqlServerText.contains(QChar(u'\0')))
        return BatchReader(sqlServerText, std::move(tokens), schema, plans).run();
    const QString text = TextGuard::blankCommentNuls(sqlServerText, tokens);
    std::vector<SqliteStatement> statements
        = BatchReader(text, std::move(tokens), schema, plans).run();
    TextGuard::spellLiteralNuls(statements);
    return statements;
}

QStringList rewriteForSqlite(const QString &sqlServerText, const rewrite::Schema *schema)
{
    QStringList texts;
    for (SqliteStatement &s : rewriteBatch(sqlServerText, schema))
        texts << std::move(s.text);
    return texts;
}

} // namespace ado
