#include "platform/ado/sqlite/rewrite/statementrewriter.h"

#include "platform/ado/sqlite/rewrite/execcall.h"
#include "platform/ado/sqlite/rewrite/functioncalls.h"
#include "platform/ado/sqlite/rewrite/identityinsert.h"
#include "platform/ado/sqlite/rewrite/insertselectrows.h"
#include "platform/ado/sqlite/rewrite/literals.h"
#include "platform/ado/sqlite/rewrite/ownerprefix.h"
#include "platform/ado/sqlite/rewrite/scope.h"
#include "platform/ado/sqlite/rewrite/selectinto.h"
#include "platform/ado/sqlite/rewrite/statementplans.h"
#include "platform/ado/sqlite/rewrite/tabledefinition.h"
#include "platform/ado/sqlite/rewrite/tablehints.h"
#include "platform/ado/sqlite/rewrite/toplimit.h"
#include "platform/ado/sqlite/rewrite/typedexpressions.h"
#include "platform/ado/sqlite/rewrite/updatefrom.h"

namespace ado::rewrite {

namespace {

bool isPlainWord(const StatementText &s, int k)
{
    return s.kindAt(k) == TokenKind::Word && s.isName(k);
}

bool hasOwnFrom(const StatementText &s)
{
    for (int k = 1; k < s.size(); ++k) {
        if (s.kindAt(k) == TokenKind::Open && s.match(k) > k)
            k = s.match(k);
        else if (s.isKeyword(k, Keyword::From))
            return true;
    }
    return false;
}

// DELETE T WHERE ... (FROM is optional in SQL Server, required in SQLite).
void deleteFrom(StatementText &s)
{
    const TokenKind kind = s.kindAt(1);
    if ((kind == TokenKind::QuotedName || isPlainWord(s, 1)) && !hasOwnFrom(s))
        s.append(0, QStringLiteral(" FROM"));
}

QVector<SqlType> columnTypes(const TypedExpressions &types)
{
    QVector<SqlType> out;
    for (const TypedExpressions::ResultColumn &c : types.resultColumns()) {
        if (c.starColumns < 0)
            return {};
        if (c.starColumns > 0)
            out.resize(out.size() + c.starColumns);
        else
            out.append(c.type);
    }
    return out;
}

void emitText(std::vector<SqliteStatement> &out, const QString &text)
{
    SqliteStatement statement;
    statement.text = text;
    out.push_back(std::move(statement));
}

// DROP TABLE a, b drops each table in turn; SQLite takes one a statement.
void dropEach(StatementText &s, std::vector<SqliteStatement> &out)
{
    int first = 2;
    if (s.isKeyword(2, Keyword::If) && s.isKeyword(3, Keyword::Exists))
        first = 4;
    std::vector<int> commas;
    for (int k = first; k < s.size(); ++k) {
        if (s.kindAt(k) == TokenKind::Comma)
            commas.push_back(k);
    }
    if (commas.empty() || first >= s.size()) {
        emitText(out, s.render());
        return;
    }
    QString head = s.take(0, first - 1).trimmed() + u' ';
    int from = first;
    commas.push_back(s.size());
    for (int comma : commas) {
        if (comma > from)
            emitText(out, head + s.take(from, comma - 1).trimmed());
        from = comma + 1;
    }
}

void rewriteTokens(StatementText &s, const Schema *schema, const StatementPlans *plans,
                   std::vector<SqliteStatement> &out)
{
    const Scope scope(s, schema);
    TypedExpressions types(s, scope);
    OwnerPrefix::apply(s);
    types.run();
    if (types.refusal()) {
        SqliteStatement refused;
        refused.refusal = types.refusal();
        refused.text = types.tooDeep() ? QString::fromLatin1(kNestedTooDeeplyText)
                                       : types.refusalText();
        out.push_back(std::move(refused));
        return;
    }
    Literals::apply(s, types);
    TableHints::apply(s);
    FunctionCalls::apply(s);
    // The plans close what they open on the tokens the type pass found, before the passes that
    // end a statement (LIMIT, kq_rows) or move its tokens elsewhere.
    if (plans && !types.findings().empty())
        plans->apply(s, types.findings());
    TopLimit::apply(s);  // after the type pass, whose closing parentheses come first
    InsertSelectRows::apply(s, types);  // after TopLimit, whose LIMIT ends the SELECT
    const QStringList afterTable = TableDefinition::apply(s);
    if (s.isKeyword(0, Keyword::Update))
        UpdateFrom::apply(s);
    if (SelectInto::apply(s, types, out))
        return;
    if (s.isKeyword(0, Keyword::Drop) && s.isKeyword(1, Keyword::Table)) {
        dropEach(s, out);
        return;
    }
    SqliteStatement statement;
    statement.text = s.render();
    statement.explicitIdentityTable = IdentityInsert::explicitValueTable(s, schema);
    statement.insertWithoutIdentity = IdentityInsert::intoTableWithout(s, schema);
    if (s.isKeyword(0, Keyword::Select))
        statement.columnTypes = columnTypes(types);
    out.push_back(std::move(statement));
    for (const QString &text : afterTable)
        emitText(out, text);
}


} // namespace

void StatementRewriter::rewrite(StatementText &s, bool firstOfBatch, const Schema *schema,
                                const StatementPlans *plans, std::vector<SqliteStatement> &out)
{
    switch (s.keywordAt(0)) {
    case Keyword::Begin:
        // BEGIN TRAN[SACTION]; a bare BEGIN opens a block, whose statements simply follow
        if (s.isKeyword(1, Keyword::Tran) || s.isKeyword(1, Keyword::Transaction)
            || s.isKeyword(1, Keyword::Distributed))
            emitText(out, QStringLiteral("BEGIN"));
        return;
    case Keyword::Commit:
        emitText(out, QStringLiteral("COMMIT"));
        return;
    case Keyword::Rollback:
        emitText(out, QStringLiteral("ROLLBACK"));
        return;
    case Keyword::End:
        return;
    case Keyword::Set:
        if (SqliteStatement setting; IdentityInsert::setting(s, &setting)) {
            out.push_back(std::move(setting));
            return;
        }
        if (s.kindAt(1) == TokenKind::Word && !s.textAt(1).startsWith(u'@'))
            return;  // SET NOCOUNT ON, SET DATEFORMAT dmy...: nothing to SQLite
        break;
    case Keyword::Exec:
    case Keyword::Execute:
        if (s.size() > 1)
            emitText(out, ExecCall::normalise(s, 1));
        return;
    case Keyword::Truncate:
        if (s.isKeyword(1, Keyword::Table)) {
            s.replace(0, QStringLiteral("DELETE"));
            s.replace(1, QStringLiteral("FROM"));
        }
        break;
    case Keyword::Delete:
        deleteFrom(s);
        break;
    case Keyword::Insert:
        if (!s.isKeyword(1, Keyword::Into))
            s.append(0, QStringLiteral(" INTO"));  // INSERT T VALUES (...)
        break;
    case Keyword::Create:
        // CREATE TABLE #t: a table of this connection alone
        if (s.isKeyword(1, Keyword::Table) && s.textAt(2).startsWith(u'#'))
            s.append(0, QStringLiteral(" TEMP"));
        break;
    case Keyword::None:
        // A batch may open with a bare procedure name: sp1_getCfg 'X'
        if (firstOfBatch && isPlainWord(s, 0)) {
            emitText(out, ExecCall::normalise(s, 0));
            return;
        }
        break;
    default:
        break;
    }
    rewriteTokens(s, schema, plans, out);
}

} // namespace ado::rewrite
