#include "platform/ado/sqlite/rewrite/identityinsert.h"

#include "platform/ado/sqlite/rewrite/schema.h"

namespace ado::rewrite {

bool IdentityInsert::setting(const StatementText &s, SqliteStatement *out)
{
    if (!s.isKeyword(0, Keyword::Set) || !s.isWord(1, u"IDENTITY_INSERT"))
        return false;
    const int end = s.endOfName(2);
    if (end == 2 || end != s.size() - 1 || !(s.isWord(end, u"ON") || s.isWord(end, u"OFF")))
        return false;
    out->identityInsertTable = s.bareNameAt(end - 1).toString();
    out->identityInsertOn = s.isWord(end, u"ON");
    return true;
}

QString IdentityInsert::explicitValueTable(const StatementText &s, const Schema *schema)
{
    if (!schema || !s.isKeyword(0, Keyword::Insert))
        return QString();
    const int name = s.isKeyword(1, Keyword::Into) ? 2 : 1;
    const int open = s.endOfName(name);
    if (open == name || s.kindAt(open) != TokenKind::Open || s.match(open) < open)
        return QString();
    const QStringView tableName = s.bareNameAt(open - 1);
    const Schema::Table *table = schema->table(tableName);
    if (!table)
        return QString();
    for (const Schema::Column &c : *table) {
        if (!c.identity)
            continue;
        for (int k = open + 1; k < s.match(open); ++k) {
            if (s.bareNameAt(k).compare(c.name, Qt::CaseInsensitive) == 0)
                return tableName.toString();
        }
    }
    return QString();
}

bool IdentityInsert::intoTableWithout(const StatementText &s, const Schema *schema)
{
    if (!schema || !s.isKeyword(0, Keyword::Insert))
        return false;
    const int name = s.isKeyword(1, Keyword::Into) ? 2 : 1;
    const int end = s.endOfName(name);
    if (end == name)
        return false;
    const Schema::Table *table = schema->table(s.bareNameAt(end - 1));
    if (!table)
        return false;
    for (const Schema::Column &c : *table) {
        if (c.identity)
            return false;
    }
    return true;
}

} // namespace ado::rewrite
