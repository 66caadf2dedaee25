/*
 * Finds the table and the plainly selected columns of a simple SELECT without a full SQL parser.
 * The text is cut into tokens that carry their parenthesis depth, and queryTableOf walks them
 * once, from left to right: the select list, the table name, alias and hints, then a scan of what
 * remains. Depth keeps the commas and keywords of function calls and subqueries apart from those
 * of the outer query. A shape the walk does not recognise gives an empty result, so a caller has
 * to treat an empty table as "not known".
 */
#include "platform/ado/odbc/odbcquerytable.h"

#include <QList>

namespace ado::odbc {

namespace {

struct Token
{
    enum Kind { Word, Name, Literal, Symbol };
    Kind kind = Word;
    QString text;   // words upper-cased; quoted names without their quotes
    int depth = 0;  // parentheses around it
};

// Words, quoted names ([x], "x"), literals and symbols; blanks and comments dropped.
QList<Token> tokenize(const QString &sql)
{
    QList<Token> tokens;
    int depth = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            // Stops at the line end, which the next round drops as a blank.
            while (i < n && sql.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment swallows the rest of the text.
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            QString text;
            ++i;
            while (i < n) {
                if (sql.at(i) == close) {
                    // A doubled closing mark stands for the mark itself: 'it''s' gives it's, and
                    // [a]]b] gives a]b.
                    if (i + 1 < n && sql.at(i + 1) == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += sql.at(i++);
            }
            // A quoted name gets its own kind, so [FROM] is not taken for the keyword.
            tokens.append({c == u'\'' ? Token::Literal : Token::Name, text, depth});
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#') {
            const qsizetype start = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == u'_'
                             || sql.at(i) == u'@' || sql.at(i) == u'#' || sql.at(i) == u'$'))
                ++i;
            tokens.append({Token::Word, sql.mid(start, i - start), depth});
        } else {
            // Lowered before a closing parenthesis is stored and raised after an opening one, so
            // both carry the outer depth. In "f(a)" the a has depth 1, the f and both parentheses
            // 0.
            if (c == u')')
                --depth;
            tokens.append({Token::Symbol, QString(c), depth});
            if (c == u'(')
                ++depth;
            ++i;
        }
    }
    return tokens;
}

// Words keep the case they were typed in, so the comparison has to ignore it.
bool isWord(const Token &token, const char *word)
{
    return token.kind == Token::Word
           && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isSymbol(const Token &token, char symbol)
{
    return token.kind == Token::Symbol && token.text == QLatin1Char(symbol);
}

bool isIdentifier(const Token &token)
{
    return token.kind == Token::Name || token.kind == Token::Word;
}

// Unquoted words that end a name or an alias. Without them the WHERE of "FROM t WHERE" would pass
// for an alias of t.
bool isClauseWord(const Token &token)
{
    for (const char *word : {"WHERE", "ORDER", "GROUP", "HAVING", "WITH", "OPTION", "FOR",
                             "UNION", "EXCEPT", "INTERSECT", "JOIN", "INNER", "LEFT", "RIGHT",
                             "FULL", "CROSS", "OUTER", "ON", "FROM", "INTO"}) {
        if (isWord(token, word))
            return true;
    }
    return false;
}

// A select-list item: the column it names itself, "*" for all, or empty for anything else.
QString itemColumn(const QList<Token> &item)
{
    const qsizetype n = item.size();
    if (n == 1 && isSymbol(item.at(0), '*'))
        return QStringLiteral("*");
    // name(.name)* [ [AS] alias ]
    qsizetype i = 0;
    QString last;
    for (;;) {
        // Past the first token this point is reached after a dot, so a star here belongs to "t.*"
        // and has to be the last token.
        if (i < n && isSymbol(item.at(i), '*') && i > 0)
            return i + 1 == n ? QStringLiteral("*") : QString();
        if (i >= n || !isIdentifier(item.at(i)) || isClauseWord(item.at(i)))
            return QString();
        // Qualifiers are overwritten as the walk goes on: "o.t.id" leaves id.
        last = item.at(i).text;
        ++i;
        if (i < n && isSymbol(item.at(i), '.')) {
            ++i;
            continue;
        }
        break;
    }
    if (i < n && isWord(item.at(i), "AS"))
        ++i;
    if (i == n)
        return last;
    // Aliased under its own name only.
    if (i + 1 == n && isIdentifier(item.at(i))
        && item.at(i).text.compare(last, Qt::CaseInsensitive) == 0)
        return last;
    return QString();
}

} // namespace

QueryTable queryTableOf(const QString &sql)
{
    const QList<Token> tokens = tokenize(sql);
    const qsizetype n = tokens.size();
    qsizetype i = 0;
    if (n == 0 || !isWord(tokens.at(0), "SELECT"))
        return {};
    ++i;
    if (i < n && isWord(tokens.at(i), "DISTINCT"))
        return {};
    if (i < n && isWord(tokens.at(i), "ALL"))
        ++i;
    if (i < n && isWord(tokens.at(i), "TOP")) {
        ++i;
        if (i < n && isSymbol(tokens.at(i), '(')) {
            // Looks for the closing parenthesis at depth 0, so in TOP ((5) + 1) the inner one, at
            // depth 1, is passed over.
            while (i < n && !(isSymbol(tokens.at(i), ')') && tokens.at(i).depth == 0))
                ++i;
        }
        // Steps over the plain number or the closing parenthesis, whichever the branch above left
        // here.
        ++i;
        if (i < n && isWord(tokens.at(i), "PERCENT"))
            ++i;
        if (i + 1 < n && isWord(tokens.at(i), "WITH") && isWord(tokens.at(i + 1), "TIES"))
            i += 2;
    }

    QueryTable query;
    QList<Token> item;
    for (;; ++i) {
        if (i >= n)
            return {};
        const Token &token = tokens.at(i);
        // In "f(a, b), c FROM t" the first comma has depth 1 and stays in the item; the second
        // ends it.
        const bool end = token.depth == 0 && (isSymbol(token, ',') || isWord(token, "FROM"));
        if (!end) {
            item.append(token);
            continue;
        }
        const QString column = itemColumn(item);
        if (column == QLatin1String("*"))
            query.allColumns = true;
        else if (!column.isEmpty())
            query.columns.append(column);
        item.clear();
        if (isWord(token, "FROM"))
            break;
    }

    // [database.][owner.]table: a name of another database is not this connection's table.
    QStringList parts;
    for (++i; i < n; ++i) {
        // Refuses a subquery, which starts with a parenthesis, and "db..t", where a second dot
        // stands in place of the owner.
        if (!isIdentifier(tokens.at(i)) || isClauseWord(tokens.at(i)))
            return {};
        parts.append(tokens.at(i).text);
        if (i + 1 < n && isSymbol(tokens.at(i + 1), '.')) {
            ++i;
            continue;
        }
        ++i;
        break;
    }
    if (parts.isEmpty() || parts.size() > 2)
        return {};
    if (i < n && isWord(tokens.at(i), "AS"))
        ++i;
    if (i < n && isIdentifier(tokens.at(i)) && !isClauseWord(tokens.at(i)))
        ++i;
    if (i + 1 < n && isWord(tokens.at(i), "WITH") && isSymbol(tokens.at(i + 1), '(')) {
        i += 2;
        // The hints have depth 1, so the loop halts on the closing parenthesis, which is then
        // stepped over.
        while (i < n && tokens.at(i).depth > 0)
            ++i;
        ++i;
    }
    // The rest: only a filter and an order, on this one table.
    if (i < n && !isSymbol(tokens.at(i), ';') && !isWord(tokens.at(i), "WHERE")
        && !isWord(tokens.at(i), "ORDER"))
        return {};
    for (; i < n; ++i) {
        const Token &token = tokens.at(i);
        // A subquery inside a filter, as in "id IN (SELECT ...)", does not change which table the
        // rows come from.
        if (token.depth > 0)
            continue;
        for (const char *word : {"UNION", "EXCEPT", "INTERSECT", "GROUP", "HAVING", "INTO",
                                 "SELECT", "INSERT", "UPDATE", "DELETE", "JOIN"}) {
            if (isWord(token, word))
                return {};
        }
    }
    query.table = parts.last();
    return query;
}

} // namespace ado::odbc
