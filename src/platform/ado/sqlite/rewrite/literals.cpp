#include "platform/ado/sqlite/rewrite/literals.h"

#include "platform/ado/sqlite/rewrite/collation.h"
#include "platform/ado/sqlite/rewrite/dateliteral.h"

namespace ado::rewrite {

namespace {

// SQLite takes [name] but knows no "]]" inside it: such a name is written "name" instead.
void bracketedName(StatementText &s, int k)
{
    const QStringView name = s.textAt(k);
    if (!name.startsWith(u'[') || !name.endsWith(u']') || !name.contains(u"]]"))
        return;
    QString inner = name.sliced(1, name.size() - 2).toString();
    inner.replace(QStringLiteral("]]"), QStringLiteral("]"));
    inner.replace(u'"', QStringLiteral("\"\""));
    s.replace(k, u'"' + inner + u'"');
}

void textLiteral(StatementText &s, int k, TypedExpressions::LiteralContext context)
{
    if (context == TypedExpressions::NumberContext)
        return;  // the type pass wrote it as its number
    const bool national = s.kindAt(k) == TokenKind::NString;
    QStringView literal = s.textAt(k);
    if (national)
        literal = literal.sliced(1);
    if (literal.size() < 2 || !literal.endsWith(u'\''))
        return;  // unterminated: SQLite reports it as SQL Server would
    const QStringView content = literal.sliced(1, literal.size() - 2);
    const QString date = context == TypedExpressions::TextContext
            || context == TypedExpressions::ConvertedContext
        ? QString()
        : DateLiteral::storedForm(content, context == TypedExpressions::DateContext);
    if (!date.isNull()) {
        if (national || date != content)
            s.replace(k, u'\'' + date + u'\'');
        return;
    }
    if (national)
        s.replace(k, literal.toString());
    if (context == TypedExpressions::ConvertedContext)
        return;  // the conversion around it decides how it compares
    if (!s.isKeyword(k + 1, Keyword::Collate) && Collation::isComparedLiteral(s, k))
        s.append(k, Collation::clause());
}

// SQL Server's 0x… is binary; SQLite reads it as a whole number (and refuses a long one).
// An odd count of digits has its leading zero added, as SQL Server reads it.
void binaryLiteral(StatementText &s, int k)
{
    const QStringView number = s.textAt(k);
    if (number.size() < 2 || number[0] != u'0' || (number[1] != u'x' && number[1] != u'X'))
        return;
    const QStringView digits = number.sliced(2);
    s.replace(k, QStringLiteral("X'") + (digits.size() % 2 ? QStringLiteral("0") : QString())
                     + digits.toString() + u'\'');
}

// x IN ('a', ...) where the type pass read a member as a date: the list holds dates, which
// compare exactly.
bool listOfDates(const StatementText &s, int in, const TypedExpressions &types)
{
    const int open = in + 1;
    const int close = s.match(open);
    for (int j = open + 1; j < close; ++j) {
        const TokenKind kind = s.kindAt(j);
        if ((kind == TokenKind::String || kind == TokenKind::NString)
            && (types.literalContext(j) == TypedExpressions::DateContext
                || types.literalContext(j) == TypedExpressions::ConvertedContext))
            return true;
    }
    return false;
}

} // namespace

void Literals::apply(StatementText &s, const TypedExpressions &types)
{
    for (int k = 0; k < s.size(); ++k) {
        if (s.dropped(k))
            continue;
        switch (s.kindAt(k)) {
        case TokenKind::QuotedName:
            bracketedName(s, k);
            break;
        case TokenKind::String:
        case TokenKind::NString:
            textLiteral(s, k, types.literalContext(k));
            break;
        case TokenKind::Number:
            binaryLiteral(s, k);
            break;
        case TokenKind::Word:
            if (s.textAt(k).startsWith(u'#'))
                s.replace(k, u'"' + s.textAt(k).toString() + u'"');  // #temporary
            else if (s.keywordAt(k) == Keyword::In && s.kindAt(k + 1) == TokenKind::Open
                     && !listOfDates(s, k, types))
                Collation::inList(s, k);
            else if (s.keywordAt(k) == Keyword::Collate)
                Collation::rename(s, k + 1);
            break;
        default:
            break;
        }
    }
}

} // namespace ado::rewrite
