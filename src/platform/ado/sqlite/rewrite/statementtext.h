#pragma once

#include "platform/ado/sqlite/rewrite/sqltoken.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace ado::rewrite {

// One statement of a batch: its significant tokens, addressed by position k (0 = the first
// keyword), and the edits the rewrites leave on them. The text is written back once, at the
// end, from the untouched source around the edits.
class StatementText
{
public:
    StatementText(QStringView text, const std::vector<SqlToken> &tokens, int first, int last);

    int size() const { return int(m_sig.size()); }
    const SqlToken &at(int k) const { return m_tokens[m_sig[k]]; }
    QStringView textAt(int k) const;  // empty past either end
    // A name as SQL Server reads it: without the [ ] or " " around it.
    QStringView bareNameAt(int k) const;
    TokenKind kindAt(int k) const { return k >= 0 && k < size() ? at(k).kind : TokenKind::Space; }
    bool isKeyword(int k, Keyword keyword) const;
    bool isWord(int k, QStringView upper) const;  // letter case ignored
    Keyword keywordAt(int k) const;
    // A name of a table, column or alias: [quoted], or a word that is no keyword and no
    // @variable.
    bool isName(int k) const;
    // Position of the parenthesis paired with the one at k, -1 when there is none.
    int match(int k) const;
    // The source text from position k1 to k2 as written, blanks and comments between included.
    QStringView sourceBetween(int k1, int k2) const;
    // Position after the name chain (a.b.c, [a].b) that starts at k.
    int endOfName(int k) const;

    // Drops positions k1..k2 with the blanks and comments before them (or, for the statement's
    // first token, the blanks after them), so that no double gap is left behind.
    void drop(int k1, int k2);
    // Drops positions k1..k2 only (a name prefix: nothing around it goes).
    void dropTight(int k1, int k2);
    void replace(int k, const QString &text);
    // Positions k1..k2 and what the passes wrote around them become one text, at k1; the
    // blanks before k1 and after k2 stay.
    void replaceRange(int k1, int k2, const QString &text);
    void prepend(int k, const QString &text);
    void append(int k, const QString &text);
    bool dropped(int k) const { return edit(m_sig[k]).dropped; }

    QString render() const;
    // Positions k1..k2 as they will be rendered with their edits.
    QString rendered(int k1, int k2) const { return renderTokens(m_sig[k1], m_sig[k2]); }
    // Positions k1..k2 as rendered with their edits; they leave the statement, with the
    // blanks before them, to be written elsewhere.
    QString take(int k1, int k2);

private:
    QString renderTokens(int from, int to) const;

    struct Edit
    {
        QString before;
        QString text;
        QString after;
        bool replaced = false;
        bool dropped = false;
    };

    Edit &edit(int token) { return m_edits[token - m_first]; }
    const Edit &edit(int token) const { return m_edits[token - m_first]; }
    int positionOf(int token) const { return m_position[token - m_first]; }

    QStringView m_text;
    const std::vector<SqlToken> &m_tokens;
    int m_first;
    int m_last;
    std::vector<int> m_sig;
    std::vector<int> m_position;  // token index - first -> k, or -1 for blanks and comments
    std::vector<Edit> m_edits;
};

} // namespace ado::rewrite
