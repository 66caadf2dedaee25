#include "platform/ado/sqlite/rewrite/batchsplitter.h"

namespace ado::rewrite {

namespace {

bool holdsLineEnd(QStringView text, const SqlToken &token)
{
    const QStringView s = text.sliced(token.start, token.length);
    return s.contains(u'\n') || s.contains(u'\r');
}

// GO separates batches only when it stands alone on its line.
bool isGoLine(QStringView text, const std::vector<SqlToken> &tokens, int t)
{
    const int n = int(tokens.size());
    const bool lineStart = t == 0 || (tokens[t - 1].kind == TokenKind::Space
                                      && (t == 1 || holdsLineEnd(text, tokens[t - 1])));
    if (!lineStart)
        return false;
    if (t + 1 >= n || tokens[t + 1].kind == TokenKind::Comment)
        return true;
    if (tokens[t + 1].kind != TokenKind::Space)
        return false;
    return holdsLineEnd(text, tokens[t + 1]) || t + 2 >= n
        || tokens[t + 2].kind == TokenKind::Comment;
}

class Splitter
{
public:
    Splitter(QStringView text, const std::vector<SqlToken> &tokens)
        : m_text(text), m_tokens(tokens)
    {
    }

    std::vector<BatchSplitter::Range> run()
    {
        const int n = int(m_tokens.size());
        for (int t = 0; t < n; ++t) {
            const SqlToken &token = m_tokens[t];
            if (!token.significant())
                continue;
            if (token.is(Keyword::Go) && isGoLine(m_text, m_tokens, t)) {
                finish();
                continue;
            }
            if (!m_wholeBatch && m_depth == 0 && m_caseDepth == 0) {
                if (token.kind == TokenKind::Semicolon) {
                    finish();
                    continue;
                }
                if (m_first >= 0 && token.kind == TokenKind::Word && startsStatement(t))
                    finish();
            }
            if (m_first < 0)
                begin(t);
            follow(t);
        }
        finish();
        return std::move(m_ranges);
    }

private:
    Keyword nextKeyword(int t) const
    {
        for (int u = t + 1; u < int(m_tokens.size()); ++u) {
            if (m_tokens[u].significant())
                return m_tokens[u].kind == TokenKind::Word ? m_tokens[u].keyword : Keyword::None;
        }
        return Keyword::None;
    }

    bool startsStatement(int t) const
    {
        const bool insertOpen = m_firstKeyword == Keyword::Insert && !m_insertHasSource;
        const bool withOpen = m_firstKeyword == Keyword::With && !m_withHasMain;
        const bool grants = m_firstKeyword == Keyword::Grant || m_firstKeyword == Keyword::Revoke
            || m_firstKeyword == Keyword::Deny;
        // ON DELETE / ON UPDATE [SET NULL] of a reference in a table definition
        const bool definition = m_firstKeyword == Keyword::Create
            || m_firstKeyword == Keyword::Alter;
        switch (m_tokens[t].keyword) {
        case Keyword::Select:
            return !insertOpen && !withOpen && !grants && m_prev != Keyword::Union
                && m_prev != Keyword::All && m_prev != Keyword::Except
                && m_prev != Keyword::Intersect
                && !(m_firstKeyword == Keyword::Declare && m_prev == Keyword::For);
        case Keyword::Insert:
        case Keyword::Delete:
        case Keyword::Update:
            return !withOpen && !grants && !(definition && m_prev == Keyword::On)
                && !(m_firstKeyword == Keyword::Declare && m_prev == Keyword::For);
        case Keyword::Exec:
        case Keyword::Execute:
            return !insertOpen;
        case Keyword::Set:
            return m_firstKeyword != Keyword::Update && m_firstKeyword != Keyword::Merge
                && !(definition && (m_prev == Keyword::Delete || m_prev == Keyword::Update));
        case Keyword::Alter:
        case Keyword::Drop: {
            const Keyword next = nextKeyword(t);
            return !(m_firstKeyword == Keyword::Alter
                     && (next == Keyword::Column || next == Keyword::Constraint));
        }
        case Keyword::End:
        case Keyword::Else:
            return true;  // END of a BEGIN block, ELSE of an IF (a CASE's never get here)
        case Keyword::Create:
        case Keyword::Declare:
        case Keyword::If:
        case Keyword::While:
        case Keyword::Print:
        case Keyword::Return:
        case Keyword::Use:
        case Keyword::Truncate:
        case Keyword::Grant:
        case Keyword::Revoke:
        case Keyword::Deny:
        case Keyword::Merge:
        case Keyword::Begin:
        case Keyword::Commit:
        case Keyword::Rollback:
        case Keyword::Save:
            return !grants;
        default:
            return false;
        }
    }

    void begin(int t)
    {
        m_first = t;
        m_firstKeyword = m_tokens[t].kind == TokenKind::Word ? m_tokens[t].keyword
                                                             : Keyword::None;
        m_count = 0;
        m_depth = 0;
        m_caseDepth = 0;
        m_insertHasSource = false;
        m_withHasMain = false;
        m_wholeBatch = false;
        m_prev = Keyword::None;
    }

    void follow(int t)
    {
        const SqlToken &token = m_tokens[t];
        const Keyword keyword = token.kind == TokenKind::Word ? token.keyword : Keyword::None;
        if (++m_count == 2 && (m_firstKeyword == Keyword::Create
                               || m_firstKeyword == Keyword::Alter)) {
            m_wholeBatch = keyword == Keyword::View || keyword == Keyword::Proc
                || keyword == Keyword::Procedure || keyword == Keyword::Function
                || keyword == Keyword::Trigger;
        }
        // WHILE governs the statement that follows it: kept whole, SQLite refuses the text
        // instead of running its body unconditionally. An IF's condition is a statement of its
        // own, which the statements after it depend on.
        if (m_count == 1 && keyword == Keyword::While)
            m_wholeBatch = true;
        if (token.kind == TokenKind::Open) {
            ++m_depth;
        } else if (token.kind == TokenKind::Close) {
            if (m_depth > 0)
                --m_depth;
        } else if (keyword == Keyword::Case) {
            ++m_caseDepth;
        } else if (keyword == Keyword::End && m_caseDepth > 0) {
            --m_caseDepth;
        } else if (m_depth == 0 && m_count > 1) {
            if (keyword == Keyword::Values || keyword == Keyword::Select
                || keyword == Keyword::Exec || keyword == Keyword::Execute)
                m_insertHasSource = true;
            if (keyword == Keyword::Select || keyword == Keyword::Insert
                || keyword == Keyword::Update || keyword == Keyword::Delete)
                m_withHasMain = true;
        }
        m_prev = keyword;
        m_last = t;
    }

    void finish()
    {
        if (m_first >= 0)
            m_ranges.push_back({m_first, m_last});
        m_first = -1;
    }

    QStringView m_text;
    const std::vector<SqlToken> &m_tokens;
    std::vector<BatchSplitter::Range> m_ranges;
    int m_first = -1;
    int m_last = -1;
    int m_count = 0;
    int m_depth = 0;
    int m_caseDepth = 0;
    Keyword m_firstKeyword = Keyword::None;
    Keyword m_prev = Keyword::None;
    bool m_insertHasSource = false;
    bool m_withHasMain = false;
    bool m_wholeBatch = false;
};

} // namespace

std::vector<BatchSplitter::Range> BatchSplitter::split(QStringView text,
                                                       const std::vector<SqlToken> &tokens)
{
    return Splitter(text, tokens).run();
}

} // namespace ado::rewrite
