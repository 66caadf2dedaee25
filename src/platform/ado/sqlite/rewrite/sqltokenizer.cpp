#include "platform/ado/sqlite/rewrite/sqltokenizer.h"

namespace ado::rewrite {

namespace {

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128) {
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
            || u == u'_' || u == u'@' || u == u'#' || u == u'$';
    }
    return c.isLetterOrNumber();
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Position after a quoted run that starts at 'from' (on the opening mark); a doubled closing
// mark stands for itself. An unterminated run takes the rest of the text.
qsizetype endOfQuoted(QStringView text, qsizetype from, QChar close)
{
    qsizetype i = from + 1;
    while (i < text.size()) {
        if (text[i] == close) {
            if (i + 1 < text.size() && text[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return text.size();
}

qsizetype endOfBlockComment(QStringView text, qsizetype from)
{
    int depth = 0;
    qsizetype i = from;
    while (i + 1 < text.size()) {
        if (text[i] == u'/' && text[i + 1] == u'*') {
            ++depth;
            i += 2;
        } else if (text[i] == u'*' && text[i + 1] == u'/') {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return text.size();
}

qsizetype endOfNumber(QStringView text, qsizetype i)
{
    const qsizetype n = text.size();
    if (text[i] == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        i += 2;
        while (i < n && (isDigit(text[i]) || (text[i].toLower() >= u'a'
                                              && text[i].toLower() <= u'f')))
            ++i;
        return i;
    }
    while (i < n && isDigit(text[i]))
        ++i;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i]))
            ++i;
    }
    if (i + 1 < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

qsizetype operatorLength(QStringView text, qsizetype i)
{
    if (i + 1 >= text.size())
        return 1;
    const QChar a = text[i];
    const QChar b = text[i + 1];
    if ((a == u'<' && (b == u'=' || b == u'>')) || (a == u'>' && b == u'=')
        || (a == u'!' && (b == u'=' || b == u'<' || b == u'>')) || (a == u'|' && b == u'|'))
        return 2;
    if (b == u'=' && QStringView(u"+-*/%&|^").contains(a))
        return 2;
    return 1;
}

} // namespace

std::vector<SqlToken> SqlTokenizer::tokenize(QStringView text)
{
    std::vector<SqlToken> tokens;
    tokens.reserve(text.size() / 3 + 4);
    std::vector<int> open;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        SqlToken token;
        token.start = int(i);
        qsizetype end = i + 1;
        if (c.isSpace()) {
            token.kind = TokenKind::Space;
            while (end < n && text[end].isSpace())
                ++end;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            token.kind = TokenKind::Comment;
            while (end < n && text[end] != u'\r' && text[end] != u'\n')
                ++end;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            token.kind = TokenKind::Comment;
            end = endOfBlockComment(text, i);
        } else if (c == u'\'') {
            token.kind = TokenKind::String;
            end = endOfQuoted(text, i, u'\'');
        } else if ((c == u'N' || c == u'n') && i + 1 < n && text[i + 1] == u'\'') {
            token.kind = TokenKind::NString;
            end = endOfQuoted(text, i + 1, u'\'');
        } else if (c == u'[') {
            token.kind = TokenKind::QuotedName;
            end = endOfQuoted(text, i, u']');
        } else if (c == u'"') {
            token.kind = TokenKind::QuotedName;
            end = endOfQuoted(text, i, u'"');
        } else if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(text[i + 1]))) {
            token.kind = TokenKind::Number;
            end = endOfNumber(text, i);
        } else if (isWordChar(c)) {
            token.kind = TokenKind::Word;
            while (end < n && isWordChar(text[end]))
                ++end;
            token.keyword = keywordOf(text.sliced(i, end - i));
        } else if (c == u'(') {
            token.kind = TokenKind::Open;
            open.push_back(int(tokens.size()));
        } else if (c == u')') {
            token.kind = TokenKind::Close;
            if (!open.empty()) {
                token.match = open.back();
                tokens[open.back()].match = int(tokens.size());
                open.pop_back();
            }
        } else if (c == u',') {
            token.kind = TokenKind::Comma;
        } else if (c == u'.') {
            token.kind = TokenKind::Dot;
        } else if (c == u';') {
            token.kind = TokenKind::Semicolon;
        } else {
            token.kind = TokenKind::Operator;
            end = i + operatorLength(text, i);
        }
        token.length = int(end - i);
        tokens.push_back(token);
        i = end;
    }
    return tokens;
}

} // namespace ado::rewrite
