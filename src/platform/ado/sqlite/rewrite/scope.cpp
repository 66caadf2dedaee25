#include "platform/ado/sqlite/rewrite/scope.h"

namespace ado::rewrite {

namespace {

bool isAliasWord(const StatementText &s, int k)
{
    if (s.kindAt(k) == TokenKind::QuotedName)
        return true;
    if (s.kindAt(k) != TokenKind::Word || s.keywordAt(k) != Keyword::None)
        return false;
    // words that follow a table without being its alias
    static constexpr QStringView notAliases[] = {u"OFFSET", u"FETCH", u"OUTPUT", u"CROSS",
                                                 u"APPLY", u"PIVOT", u"OPTION"};
    for (QStringView w : notAliases) {
        if (s.isWord(k, w))
            return false;
    }
    return !s.textAt(k).startsWith(u'@');
}

} // namespace

Scope::Scope(const StatementText &s, const Schema *schema) : m_s(s), m_schema(schema)
{
    if (!schema)
        return;
    bool inFrom = false;
    int depthOfFrom = 0;
    int depth = 0;
    for (int k = 0; k < s.size(); ++k) {
        const TokenKind kind = s.kindAt(k);
        if (kind == TokenKind::Open) {
            ++depth;
            continue;
        }
        if (kind == TokenKind::Close) {
            --depth;
            continue;
        }
        const Keyword keyword = s.keywordAt(k);
        if (keyword == Keyword::From || keyword == Keyword::Join) {
            inFrom = true;
            depthOfFrom = depth;
            addSource(k + 1);
        } else if (keyword == Keyword::Into
                   || (k == 0 && (keyword == Keyword::Update || keyword == Keyword::Delete))) {
            addSource(k + 1);
        } else if (kind == TokenKind::Comma && inFrom && depth == depthOfFrom) {
            addSource(k + 1);
        } else if (keyword == Keyword::Where || keyword == Keyword::Group
                   || keyword == Keyword::Order || keyword == Keyword::Select
                   || keyword == Keyword::Set) {
            inFrom = false;
        }
    }
}

void Scope::addSource(int k)
{
    const TokenKind kind = m_s.kindAt(k);
    if (kind != TokenKind::Word && kind != TokenKind::QuotedName)
        return;
    if (kind == TokenKind::Word && m_s.keywordAt(k) != Keyword::None)
        return;
    const int end = m_s.endOfName(k);
    Source source;
    source.name = m_s.bareNameAt(end - 1);
    source.table = m_schema->table(source.name);
    int a = end;
    if (m_s.isKeyword(a, Keyword::As))
        ++a;
    if (isAliasWord(m_s, a) && m_s.kindAt(a + 1) != TokenKind::Dot)
        source.alias = m_s.bareNameAt(a);
    m_sources.append(source);
}

const Schema::Table *Scope::tableNamed(QStringView aliasOrName) const
{
    for (const Source &source : m_sources) {
        if (source.alias.compare(aliasOrName, Qt::CaseInsensitive) == 0)
            return source.table;
    }
    for (const Source &source : m_sources) {
        if (source.alias.isEmpty() && source.name.compare(aliasOrName, Qt::CaseInsensitive) == 0)
            return source.table;
    }
    return m_schema ? m_schema->table(aliasOrName) : nullptr;
}

SqlType Scope::columnType(int k, int last) const
{
    if (!m_schema)
        return SqlType();
    const QStringView column = m_s.bareNameAt(last);
    auto find = [&column](const Schema::Table *t) {
        if (t) {
            for (const Schema::Column &c : *t) {
                if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                    return c.type;
            }
        }
        return SqlType();
    };
    if (last > k) {
        int q = last - 1;
        while (m_s.kindAt(q) == TokenKind::Dot && q > k)
            --q;
        return find(tableNamed(m_s.bareNameAt(q)));
    }
    for (const Source &source : m_sources) {
        const SqlType t = find(source.table);
        if (t.known())
            return t;
    }
    return SqlType();
}

} // namespace ado::rewrite
