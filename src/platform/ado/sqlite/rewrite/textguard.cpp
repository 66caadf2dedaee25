#include "platform/ado/sqlite/rewrite/textguard.h"

#include "platform/ado/sqlite/rewrite/sqltokenizer.h"

namespace ado::rewrite {

namespace {

constexpr QChar nul(u'\0');

// Whether a block comment token ends with its own "*/" (comments nest, as SQL Server nests
// them: the tokenizer gives an unclosed one the rest of the text).
bool closes(QStringView comment)
{
    int depth = 0;
    for (qsizetype i = 0; i + 1 < comment.size(); ++i) {
        if (comment[i] == u'/' && comment[i + 1] == u'*') {
            ++depth;
            ++i;
        } else if (comment[i] == u'*' && comment[i + 1] == u'/') {
            ++i;
            if (--depth == 0)
                return i + 1 == comment.size();
        }
    }
    return false;
}

bool isLiteral(const SqlToken &t)
{
    return t.kind == TokenKind::String || t.kind == TokenKind::NString;
}

} // namespace

SqliteStatement TextGuard::refusal(const QString &text, const std::vector<SqlToken> &tokens)
{
    SqliteStatement refused;
    // An unclosed comment runs to the end of the text: it can only be the last token.
    if (!tokens.empty() && tokens.back().kind == TokenKind::Comment) {
        const QStringView last = QStringView(text).sliced(tokens.back().start,
                                                          tokens.back().length);
        if (last.startsWith(u"/*") && !closes(last)) {
            refused.refusal = kMissingEndComment;
            refused.text = QStringLiteral("Missing end comment mark '*/'.");
            return refused;
        }
    }
    if (!text.contains(nul))
        return refused;
    for (const SqlToken &t : tokens) {
        if (isLiteral(t) || t.kind == TokenKind::Comment)
            continue;
        const qsizetype at = QStringView(text).sliced(t.start, t.length).indexOf(nul);
        if (at >= 0) {
            refused.refusal = kSyntaxError;
            refused.text = QStringLiteral("Incorrect syntax near the character NUL (code 0) at "
                                          "position %1.").arg(t.start + at + 1);
            return refused;
        }
    }
    return refused;
}

QString TextGuard::blankCommentNuls(const QString &text, const std::vector<SqlToken> &tokens)
{
    QString out = text;
    for (const SqlToken &t : tokens) {
        if (t.kind != TokenKind::Comment)
            continue;
        for (int i = t.start; i < t.start + t.length; ++i) {
            if (out[i] == nul)
                out[i] = u' ';
        }
    }
    return out;
}

void TextGuard::spellLiteralNuls(std::vector<SqliteStatement> &statements)
{
    for (SqliteStatement &s : statements) {
        if (!s.text.contains(nul) || s.text.startsWith(u"EXEC "))
            continue;
        const std::vector<SqlToken> tokens = SqlTokenizer::tokenize(s.text);
        QString out;
        out.reserve(s.text.size() + 32);
        for (const SqlToken &t : tokens) {
            QStringView piece = QStringView(s.text).sliced(t.start, t.length);
            if (!isLiteral(t) || !piece.contains(nul)) {
                out += piece;
                continue;
            }
            if (t.kind == TokenKind::NString)
                piece = piece.sliced(1);
            QString spelled = piece.toString();
            spelled.replace(nul, QStringLiteral("'||char(0)||'"));
            out += u'(' + spelled + u')';
        }
        s.text = out;
    }
}

} // namespace ado::rewrite
