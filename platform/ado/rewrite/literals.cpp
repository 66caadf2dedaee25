/*
 * Goes once over the tokens of a statement and replaces in place the quoted ones that SQLite would
 * read differently. Tokens are replaced one for one, so the indexes stay valid during the loop.
 */
#include "platform/ado/rewrite/literals.h"

#include "platform/ado/rewrite/dayfirstdate.h"

namespace ado::rewrite {

namespace {

// SQLite takes [name] but knows no "]]" inside it: such a name is written "name" instead.
void bracketedName(StatementText &s, int k)
{
    const QStringView name = s.textAt(k);
    if (!name.startsWith(u'[') || !name.endsWith(u']') || !name.contains(u"]]"))
        return;
    // The brackets are undoubled before the quotes are doubled for their new delimiter: [a]]b"c]
    // becomes "a]b""c".
    QString inner = name.sliced(1, name.size() - 2).toString();
    inner.replace(QStringLiteral("]]"), QStringLiteral("]"));
    inner.replace(u'"', QStringLiteral("\"\""));
    s.replace(k, u'"' + inner + u'"');
}

} // namespace

void Literals::apply(StatementText &s)
{
    for (int k = 0; k < s.size(); ++k) {
        const TokenKind kind = s.kindAt(k);
        if (kind == TokenKind::QuotedName)
            bracketedName(s, k);
        if (kind != TokenKind::String && kind != TokenKind::NString)
            continue;
        QStringView literal = s.textAt(k);
        if (kind == TokenKind::NString)
            literal = literal.sliced(1);
        if (literal.size() < 2 || !literal.endsWith(u'\''))
            continue;  // unterminated: SQLite reports it as SQL Server would
        const QString iso = DayFirstDate::toIso(literal.sliced(1, literal.size() - 2));
        // A date is written without its N too; a plain literal that is no date stays untouched.
        if (!iso.isNull())
            s.replace(k, u'\'' + iso + u'\'');
        else if (kind == TokenKind::NString)
            s.replace(k, literal.toString());
    }
}

} // namespace ado::rewrite
