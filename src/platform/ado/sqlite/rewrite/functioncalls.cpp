#include "platform/ado/sqlite/rewrite/functioncalls.h"

#include "platform/ado/sqlite/rewrite/tablehints.h"

namespace ado::rewrite {

namespace {

const QString kLastRowid = QStringLiteral("last_insert_rowid()");

bool isIdentityVariable(const StatementText &s, int k)
{
    return s.kindAt(k) == TokenKind::Word && s.textAt(k).startsWith(u'@')
        && s.textAt(k).compare(u"@@IDENTITY", Qt::CaseInsensitive) == 0;
}

// Position after SCOPE_IDENTITY() or @@IDENTITY at k; k when neither stands there.
int afterIdentity(const StatementText &s, int k)
{
    if (isIdentityVariable(s, k))
        return k + 1;
    if (s.isKeyword(k, Keyword::ScopeIdentity) && s.kindAt(k + 1) == TokenKind::Open
        && s.match(k + 1) == k + 2)
        return k + 3;
    return k;
}

// SELECT @@IDENTITY [AS] [ID], ... FROM T [alias] [hints]: the FROM goes.
void identityOnlySelect(StatementText &s)
{
    if (!s.isKeyword(0, Keyword::Select))
        return;
    int k = 1;
    for (;;) {
        const int next = afterIdentity(s, k);
        if (next == k)
            return;
        k = next;
        if (s.isKeyword(k, Keyword::As))
            ++k;
        if (s.kindAt(k) == TokenKind::QuotedName || s.kindAt(k) == TokenKind::String
            || (s.kindAt(k) == TokenKind::Word && s.keywordAt(k) == Keyword::None))
            ++k;
        if (s.kindAt(k) != TokenKind::Comma)
            break;
        ++k;
    }
    if (!s.isKeyword(k, Keyword::From))
        return;
    const int from = k;
    for (k = from + 1; k < s.size(); ++k) {
        const TokenKind kind = s.kindAt(k);
        if (kind == TokenKind::Open && TableHints::isHintList(s, k)) {
            k = s.match(k);
            continue;
        }
        const bool namePart = kind == TokenKind::Dot || kind == TokenKind::QuotedName
            || (kind == TokenKind::Word
                && (s.keywordAt(k) == Keyword::None || s.keywordAt(k) == Keyword::As
                    || s.keywordAt(k) == Keyword::With));
        if (!namePart)
            return;  // a condition or a join: the rows count, leave the statement alone
    }
    s.drop(from, s.size() - 1);
}

} // namespace

void FunctionCalls::apply(StatementText &s)
{
    for (int k = 0; k < s.size(); ++k) {
        if (s.kindAt(k) != TokenKind::Word)
            continue;
        if (isIdentityVariable(s, k)) {
            s.replace(k, kLastRowid);
            continue;
        }
        if (s.kindAt(k + 1) != TokenKind::Open || s.match(k + 1) < 0)
            continue;
        switch (s.keywordAt(k)) {
        case Keyword::Left:
            s.replace(k, QStringLiteral("kq_left"));
            break;
        case Keyword::Right:
            s.replace(k, QStringLiteral("kq_right"));
            break;
        case Keyword::Isnull:
            s.replace(k, QStringLiteral("kq_isnull"));
            break;
        case Keyword::Dateadd:
        case Keyword::Datediff:
        case Keyword::Datepart:
        case Keyword::Datename:
            if (s.kindAt(k + 2) == TokenKind::Word && s.kindAt(k + 3) == TokenKind::Comma)
                s.replace(k + 2, u'\'' + s.textAt(k + 2).toString() + u'\'');
            break;
        case Keyword::ScopeIdentity:
            if (s.match(k + 1) == k + 2) {
                s.replace(k, kLastRowid);
                s.dropTight(k + 1, k + 2);
            }
            break;
        default:
            break;
        }
    }
    identityOnlySelect(s);
}

} // namespace ado::rewrite
