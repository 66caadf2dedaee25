#include "platform/ado/sqlite/rewrite/ownerprefix.h"

namespace ado::rewrite {

namespace {

bool isNamePart(const StatementText &s, int k)
{
    const TokenKind kind = s.kindAt(k);
    return (kind == TokenKind::Word && !s.textAt(k).startsWith(u'@'))
        || kind == TokenKind::QuotedName;
}

bool isDbo(const StatementText &s, int k)
{
    return s.bareNameAt(k).compare(u"dbo", Qt::CaseInsensitive) == 0;
}

} // namespace

void OwnerPrefix::apply(StatementText &s)
{
    int k = 0;
    while (k < s.size()) {
        if (!isNamePart(s, k) || s.kindAt(k - 1) == TokenKind::Dot) {
            ++k;
            continue;
        }
        const int start = k;
        int cut = -1;  // last dot of the prefix to drop
        int part = k;
        int j = k + 1;
        while (s.kindAt(j) == TokenKind::Dot) {
            const int firstDot = j;
            while (s.kindAt(j) == TokenKind::Dot)
                ++j;
            if (!isNamePart(s, j))
                break;
            if (isDbo(s, part) || j - firstDot > 1)
                cut = j - 1;
            part = j;
            ++j;
        }
        if (cut >= 0)
            s.dropTight(start, cut);
        k = j;
    }
}

} // namespace ado::rewrite
