#include "platform/ado/sqlite/rewrite/selectinto.h"

namespace ado::rewrite {

namespace {

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString columnDefinition(const QString &name, const SqlType &type)
{
    QString d = quoted(name);
    if (type.known())
        d += u' ' + type.name();
    if (type.isText())
        d += QStringLiteral(" COLLATE CI_AS");
    return d;
}

// The INTO of the statement's own SELECT list, -1 when there is none.
int intoOf(const StatementText &s)
{
    for (int k = 1; k < s.size(); ++k) {
        if (s.kindAt(k) == TokenKind::Open && s.match(k) > k)
            k = s.match(k);
        else if (s.isKeyword(k, Keyword::Into))
            return k;
        else if (s.isKeyword(k, Keyword::From))
            return -1;
    }
    return -1;
}

} // namespace

bool SelectInto::apply(StatementText &s, const TypedExpressions &types,
                       std::vector<SqliteStatement> &out)
{
    if (!s.isKeyword(0, Keyword::Select))
        return false;
    const int into = intoOf(s);
    if (into < 0)
        return false;
    const int nameEnd = s.endOfName(into + 1);
    if (nameEnd == into + 1)
        return false;
    const QString table = s.bareNameAt(nameEnd - 1).toString();
    const bool temporary = table.startsWith(u'#');
    QStringList definitions;
    for (const TypedExpressions::ResultColumn &c : types.resultColumns()) {
        if (c.starColumns != 0) {
            if (c.starColumns < 0) {
                definitions.clear();
                break;
            }
            for (const Schema::Table *t : c.starTables) {
                for (const Schema::Column &column : *t)
                    definitions << columnDefinition(column.name, column.type);
            }
            continue;
        }
        if (c.name.isEmpty()) {
            definitions.clear();
            break;
        }
        definitions << columnDefinition(c.name, c.type);
    }
    const QString create = temporary ? QStringLiteral("CREATE TEMP TABLE ")
                                     : QStringLiteral("CREATE TABLE ");
    s.drop(into, nameEnd - 1);
    SqliteStatement first;
    SqliteStatement second;
    if (definitions.isEmpty()) {
        s.prepend(0, create + quoted(table) + QStringLiteral(" AS "));
        first.text = s.render();
        out.push_back(std::move(first));
        return true;
    }
    first.text = create + quoted(table) + QStringLiteral(" (") + definitions.join(u", ")
        + u')';
    s.prepend(0, QStringLiteral("INSERT INTO ") + quoted(table) + u' ');
    second.text = s.render();
    out.push_back(std::move(first));
    out.push_back(std::move(second));
    return true;
}

} // namespace ado::rewrite
