#include "platform/ado/sqlite/sqliteliteralinsert.h"

#include "platform/ado/sqlite/rewrite/sqltokenizer.h"

namespace ado::sqlite {

namespace {

using rewrite::Keyword;
using rewrite::SqlToken;
using rewrite::TokenKind;

// The text of a closed 'quoted' literal, doubled quotes standing for one; none when the
// quotes do not close it.
std::optional<QString> textLiteral(QStringView token)
{
    if (token.size() < 2 || !token.startsWith(u'\'') || !token.endsWith(u'\''))
        return std::nullopt;
    const QStringView inner = token.sliced(1, token.size() - 2);
    // Never a null string: '' is an empty text, not NULL.
    QString text = QStringLiteral("");
    text.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'\'') {
            if (i + 1 >= inner.size() || inner[i + 1] != u'\'')
                return std::nullopt;
            ++i;
        }
        text += inner[i];
    }
    return text;
}

// A whole number written in digits only that fits 64 bits; none for anything else (SQLite
// would read a longer one as a floating-point value).
std::optional<qint64> wholeNumber(QStringView token)
{
    if (token.isEmpty() || token.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : token) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<LiteralInsert> literalInsert(QStringView sql)
{
    // Most statements are no INSERT: they are told apart without tokens.
    qsizetype lead = 0;
    while (lead < sql.size() && sql[lead].isSpace())
        ++lead;
    if (!sql.sliced(lead).startsWith(u"INSERT", Qt::CaseInsensitive))
        return std::nullopt;
    const std::vector<SqlToken> tokens = rewrite::SqlTokenizer::tokenize(sql);
    size_t k = 0;
    for (; k < tokens.size() && !tokens[k].is(Keyword::Values); ++k) {
        // Table and column names only before VALUES.
        switch (tokens[k].kind) {
        case TokenKind::Space:
        case TokenKind::Word:
        case TokenKind::QuotedName:
        case TokenKind::Open:
        case TokenKind::Close:
        case TokenKind::Comma:
        case TokenKind::Dot:
            break;
        default:
            return std::nullopt;
        }
    }
    if (k == tokens.size())
        return std::nullopt;
    LiteralInsert out;
    out.shape.reserve(sql.size());
    out.shape += sql.first(tokens[k].start + tokens[k].length);
    for (++k; k < tokens.size(); ++k) {
        const SqlToken &t = tokens[k];
        const QStringView text = sql.sliced(t.start, t.length);
        switch (t.kind) {
        case TokenKind::Space:
        case TokenKind::Open:
        case TokenKind::Close:
        case TokenKind::Comma:
            out.shape += text;
            break;
        case TokenKind::Word:
            if (!t.is(Keyword::Null))
                return std::nullopt;
            out.shape += text;
            break;
        case TokenKind::String: {
            const std::optional<QString> value = textLiteral(text);
            if (!value)
                return std::nullopt;
            out.values.append(*value);
            out.shape += u'?';
            break;
        }
        case TokenKind::Number: {
            const std::optional<qint64> value = wholeNumber(text);
            if (!value)
                return std::nullopt;
            out.values.append(*value);
            out.shape += u'?';
            break;
        }
        default:
            return std::nullopt;
        }
    }
    if (out.values.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace ado::sqlite
