#include "platform/ado/sqlite/rewrite/tablehints.h"

namespace ado::rewrite {

namespace {

bool isHintName(const StatementText &s, int k)
{
    static constexpr QStringView names[] = {
        u"NOLOCK", u"READUNCOMMITTED", u"UPDLOCK", u"ROWLOCK", u"HOLDLOCK", u"READPAST",
        u"TABLOCK", u"TABLOCKX", u"PAGLOCK", u"NOWAIT", u"XLOCK", u"SERIALIZABLE",
        u"REPEATABLEREAD", u"READCOMMITTED", u"READCOMMITTEDLOCK", u"NOEXPAND", u"FORCESEEK",
        u"FORCESCAN", u"SNAPSHOT"};
    if (s.kindAt(k) != TokenKind::Word)
        return false;
    for (QStringView name : names) {
        if (s.isWord(k, name))
            return true;
    }
    return false;
}

} // namespace

bool TableHints::isHintList(const StatementText &s, int k)
{
    const int m = s.match(k);
    if (s.kindAt(k) != TokenKind::Open || m < 0)
        return false;
    bool named = false;
    int j = k + 1;
    while (j < m) {
        if (isHintName(s, j)) {
            named = true;
            ++j;
        } else if (s.isKeyword(j, Keyword::Index) && s.kindAt(j + 1) == TokenKind::Open
                   && s.match(j + 1) > j) {
            j = s.match(j + 1) + 1;
        } else {
            return false;
        }
        if (j < m && s.kindAt(j) != TokenKind::Comma)
            return false;
        if (j < m)
            ++j;
    }
    return named;
}

void TableHints::apply(StatementText &s)
{
    for (int k = 1; k < s.size(); ++k) {
        if (s.isKeyword(k, Keyword::With) && isHintList(s, k + 1)) {
            const int m = s.match(k + 1);
            s.drop(k, m);
            k = m;
        } else if (s.kindAt(k) == TokenKind::Open && isHintList(s, k)
                   && (s.kindAt(k - 1) == TokenKind::QuotedName
                       || (s.kindAt(k - 1) == TokenKind::Word
                           && s.keywordAt(k - 1) == Keyword::None))) {
            const int m = s.match(k);
            s.drop(k, m);
            k = m;
        }
    }
}

} // namespace ado::rewrite
