#include "platform/ado/sqlite/rewrite/statementtext.h"

namespace ado::rewrite {

StatementText::StatementText(QStringView text, const std::vector<SqlToken> &tokens, int first,
                             int last)
    : m_text(text), m_tokens(tokens), m_first(first), m_last(last),
      m_position(last - first + 1, -1), m_edits(last - first + 1)
{
    m_sig.reserve(last - first + 1);
    for (int t = first; t <= last; ++t) {
        if (tokens[t].significant()) {
            m_position[t - first] = int(m_sig.size());
            m_sig.push_back(t);
        }
    }
}

QStringView StatementText::textAt(int k) const
{
    if (k < 0 || k >= size())
        return {};
    const SqlToken &token = at(k);
    return m_text.sliced(token.start, token.length);
}

QStringView StatementText::bareNameAt(int k) const
{
    const QStringView name = textAt(k);
    if (kindAt(k) == TokenKind::QuotedName && name.size() >= 2)
        return name.sliced(1, name.size() - 2);
    return name;
}

QStringView StatementText::sourceBetween(int k1, int k2) const
{
    if (k1 < 0 || k2 >= size() || k2 < k1)
        return {};
    const SqlToken &last = at(k2);
    return m_text.sliced(at(k1).start, last.start + last.length - at(k1).start);
}

bool StatementText::isKeyword(int k, Keyword keyword) const
{
    return k >= 0 && k < size() && at(k).is(keyword);
}

bool StatementText::isWord(int k, QStringView upper) const
{
    return k >= 0 && k < size() && at(k).kind == TokenKind::Word
        && textAt(k).compare(upper, Qt::CaseInsensitive) == 0;
}

Keyword StatementText::keywordAt(int k) const
{
    return k >= 0 && k < size() && at(k).kind == TokenKind::Word ? at(k).keyword
                                                                  : Keyword::None;
}

bool StatementText::isName(int k) const
{
    const TokenKind kind = kindAt(k);
    return kind == TokenKind::QuotedName
        || (kind == TokenKind::Word && keywordAt(k) == Keyword::None
            && !textAt(k).startsWith(u'@'));
}

int StatementText::match(int k) const
{
    if (k < 0 || k >= size())
        return -1;
    const int token = at(k).match;
    if (token < m_first || token > m_last)
        return -1;
    return positionOf(token);
}

int StatementText::endOfName(int k) const
{
    auto isPart = [this](int p) {
        const TokenKind kind = kindAt(p);
        return kind == TokenKind::Word || kind == TokenKind::QuotedName;
    };
    if (!isPart(k))
        return k;
    ++k;
    while (kindAt(k) == TokenKind::Dot) {
        while (kindAt(k) == TokenKind::Dot)
            ++k;  // db..table names the default owner
        if (!isPart(k))
            return k;
        ++k;
    }
    return k;
}

void StatementText::drop(int k1, int k2)
{
    if (k1 > k2)
        return;
    int from = m_sig[k1];
    int to = m_sig[k2];
    if (k1 > 0)
        from = m_sig[k1 - 1] + 1;
    else if (k2 + 1 < size())
        to = m_sig[k2 + 1] - 1;
    for (int t = from; t <= to; ++t)
        edit(t).dropped = true;
}

void StatementText::dropTight(int k1, int k2)
{
    for (int t = m_sig[k1]; t <= m_sig[k2]; ++t)
        edit(t).dropped = true;
}

void StatementText::replace(int k, const QString &text)
{
    Edit &e = edit(m_sig[k]);
    e.text = text;
    e.replaced = true;
}

void StatementText::replaceRange(int k1, int k2, const QString &text)
{
    for (int t = m_sig[k1]; t <= m_sig[k2]; ++t)
        edit(t) = Edit{QString(), QString(), QString(), false, true};
    replace(k1, text);
    edit(m_sig[k1]).dropped = false;
}

void StatementText::prepend(int k, const QString &text)
{
    Edit &e = edit(m_sig[k]);
    e.before.prepend(text);
}

void StatementText::append(int k, const QString &text)
{
    edit(m_sig[k]).after.append(text);
}

QString StatementText::take(int k1, int k2)
{
    const QString text = renderTokens(m_sig[k1], m_sig[k2]);
    const int from = k1 > 0 ? m_sig[k1 - 1] + 1 : m_sig[k1];
    for (int t = from; t <= m_sig[k2]; ++t) {
        Edit &e = edit(t);
        e.dropped = true;
        e.before.clear();
        e.after.clear();
    }
    return text;
}

QString StatementText::render() const
{
    return renderTokens(m_first, m_last);
}

QString StatementText::renderTokens(int first, int last) const
{
    QString out;
    out.reserve(m_tokens[last].start + m_tokens[last].length - m_tokens[first].start + 32);
    // Untouched tokens are copied in runs: the source holds them side by side.
    int runStart = -1;
    int runEnd = 0;
    auto flush = [&] {
        if (runStart >= 0)
            out += m_text.sliced(runStart, runEnd - runStart);
        runStart = -1;
    };
    for (int t = first; t <= last; ++t) {
        const Edit &e = edit(t);
        const SqlToken &token = m_tokens[t];
        if (!e.dropped && !e.replaced && e.before.isEmpty() && e.after.isEmpty()
            && token.kind != TokenKind::Comment) {
            if (runStart < 0)
                runStart = token.start;
            runEnd = token.start + token.length;
            continue;
        }
        flush();
        out += e.before;
        if (!e.dropped) {
            if (e.replaced)
                out += e.text;
            else if (token.kind == TokenKind::Comment)
                out += u' ';  // SQLite knows no nested comments: a comment is a gap
            else
                out += m_text.sliced(token.start, token.length);
        }
        out += e.after;
    }
    flush();
    return out;
}

} // namespace ado::rewrite
