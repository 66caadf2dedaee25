#include "platform/ado/sqlite/plans/pageplan.h"

#include "platform/ado/sqlite/rewrite/sqltokenizer.h"
#include "platform/ado/sqlite/rewrite/statementtext.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>

namespace ado::sqlite {

namespace {

using rewrite::Keyword;
using rewrite::StatementText;
using rewrite::TokenKind;

struct OrderTerm
{
    QString column;
    bool descending = false;
};

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A one-part name at k (no owner or column prefix) of the database's own: a #temporary table
// is no grid's page.
bool isSimpleName(const StatementText &s, int k)
{
    return s.isName(k) && !s.textAt(k).startsWith(u'#') && s.kindAt(k + 1) != TokenKind::Dot
        && s.kindAt(k - 1) != TokenKind::Dot;
}

qint64 wholeNumber(const StatementText &s, int k)
{
    if (s.kindAt(k) != TokenKind::Number)
        return -1;
    bool ok = false;
    const qint64 n = s.textAt(k).toLongLong(&ok);
    return ok ? n : -1;
}

// The ORDER of an ORDER BY between from and to (exclusive), outside parentheses; -1 for none.
int orderAt(const StatementText &s, int from, int to)
{
    for (int k = from; k < to; ++k) {
        if (s.kindAt(k) == TokenKind::Open && s.match(k) > k)
            k = s.match(k);
        else if (s.isKeyword(k, Keyword::Order) && s.isKeyword(k + 1, Keyword::By))
            return k;
    }
    return -1;
}

// "col [ASC|DESC], ..." from k to end (exclusive).
bool readOrder(const StatementText &s, int k, int end, QList<OrderTerm> *terms)
{
    while (k < end) {
        if (!isSimpleName(s, k))
            return false;
        OrderTerm term{s.bareNameAt(k).toString()};
        ++k;
        if (s.isKeyword(k, Keyword::Asc)) {
            ++k;
        } else if (s.isKeyword(k, Keyword::Desc)) {
            term.descending = true;
            ++k;
        }
        terms->append(term);
        if (k == end)
            break;
        if (s.kindAt(k) != TokenKind::Comma || k + 1 == end)
            return false;
        ++k;
    }
    return !terms->isEmpty();
}

bool sameOrder(const QList<OrderTerm> &a, const QList<OrderTerm> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameName(a[i].column, b[i].column) || a[i].descending != b[i].descending)
            return false;
    }
    return true;
}

// The conditions joined by AND from k to end (exclusive), each as a comparable text (words in
// capitals, literals as written), sorted; false when an OR or a BETWEEN stands at the top level,
// where splitting at AND would not give the conjuncts.
bool readConjuncts(const StatementText &s, int k, int end, QStringList *conjuncts)
{
    QString current;
    for (; k < end; ++k) {
        if (s.isKeyword(k, Keyword::Or) || s.isKeyword(k, Keyword::Between))
            return false;
        if (s.isKeyword(k, Keyword::And)) {
            if (current.isEmpty())
                return false;
            conjuncts->append(current);
            current.clear();
            continue;
        }
        const int last = s.kindAt(k) == TokenKind::Open && s.match(k) > k ? s.match(k) : k;
        for (int j = k; j <= last; ++j) {
            current += u' ';
            current += s.kindAt(j) == TokenKind::Word ? s.textAt(j).toString().toUpper()
                                                       : s.textAt(j).toString();
        }
        k = last;
    }
    if (current.isEmpty())
        return false;
    conjuncts->append(current);
    std::sort(conjuncts->begin(), conjuncts->end());
    return true;
}

// The rows of a query with one text parameter, each row its columns as texts.
QList<QStringList> rowsOf(sqlite3 *db, const char *sql, const QString &parameter)
{
    QList<QStringList> rows;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return rows;
    }
    const QByteArray bound = parameter.toUtf8();
    sqlite3_bind_text(stmt, 1, bound.constData(), int(bound.size()), SQLITE_STATIC);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
        rows << row;
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Whether `key` is the rowid of `table`, a table of the file that no temporary table hides.
bool keyIsRowid(sqlite3 *db, const QString &table, const QString &key)
{
    const QList<QStringList> owner = rowsOf(
        db,
        "SELECT (SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1 "
        "COLLATE NOCASE AND sql NOT LIKE '%WITHOUT ROWID%'), (SELECT count(*) FROM "
        "sqlite_temp_master WHERE name = ?1 COLLATE NOCASE), (SELECT count(*) FROM "
        "pragma_index_list(?1) WHERE origin = 'pk')",
        table);
    const QStringList oneTableNoOtherKey = {QStringLiteral("1"), QStringLiteral("0"),
                                            QStringLiteral("0")};
    if (owner.size() != 1 || owner[0] != oneTableNoOtherKey)
        return false;
    // An INTEGER PRIMARY KEY without an index of its own is the rowid.
    const QList<QStringList> keys =
        rowsOf(db, "SELECT name, upper(type) FROM pragma_table_info(?1) WHERE pk > 0", table);
    return keys.size() == 1 && sameName(keys[0][0], key) && keys[0][1] == u"INTEGER";
}

// The columns of `table` that the statement names outside `from`..`to` (the derived table the
// plan replaces), in the table's order; empty when it may read them without naming them (a
// "*", a NATURAL join) or names none.
QStringList namedColumns(sqlite3 *db, const StatementText &s, int from, int to,
                         const QString &table)
{
    QSet<QString> names;
    for (int k = 0; k < s.size(); ++k) {
        if (k == from) {
            k = to;
            continue;
        }
        if (s.textAt(k) == u"*" || s.textAt(k).compare(u"NATURAL", Qt::CaseInsensitive) == 0)
            return {};
        if (s.kindAt(k) == TokenKind::QuotedName || s.kindAt(k) == TokenKind::Word)
            names.insert(s.bareNameAt(k).toString().toLower());
    }
    QStringList named;
    for (const QStringList &column :
         rowsOf(db, "SELECT name FROM pragma_table_info(?1) ORDER BY cid", table)) {
        if (names.contains(column[0].toLower()))
            named << column[0];
    }
    return named;
}

// Whether a LIKE stands between from and to (exclusive).
bool holdsLike(const StatementText &s, int from, int to)
{
    for (int k = from; k < to; ++k) {
        if (s.isKeyword(k, Keyword::Like))
            return true;
    }
    return false;
}

// The ORDER BY terms from k to end (exclusive) with a "+" before each column: the same order,
// by the column's own collation, that SQLite gives by sorting rather than by walking an index.
QString unindexedOrder(const StatementText &s, int k, int end)
{
    QString order;
    for (int term = k; term < end; ++term) {
        if (term > k)
            order += s.kindAt(term) == TokenKind::Comma ? QString() : QStringLiteral(" ");
        if (term == k || s.kindAt(term - 1) == TokenKind::Comma)
            order += u'+';
        order += s.textAt(term);
    }
    return order;
}

QString bracketed(const QString &name)
{
    return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
}

// The order's terms each turned the other way, a "+" before each column where `unindexed`
// (as unindexedOrder writes them).
QString reversedOrder(const QList<OrderTerm> &order, bool unindexed)
{
    QStringList terms;
    for (const OrderTerm &term : order) {
        terms << (unindexed ? QStringLiteral("+") : QString()) + bracketed(term.column)
                + (term.descending ? QString() : QStringLiteral(" DESC"));
    }
    return terms.join(QStringLiteral(", "));
}

// The end of the statement's last ORDER BY over the page, when it stands after the derived
// table at close, at the top level, orders by `order` and ends the statement; -1 otherwise.
int finalOrder(const StatementText &s, int close, const QList<OrderTerm> &order)
{
    const int at = orderAt(s, close + 1, s.size());
    QList<OrderTerm> terms;
    if (at < 0 || !readOrder(s, at + 2, s.size(), &terms) || !sameOrder(terms, order))
        return -1;
    return s.size() - 1;
}

} // namespace

QString PagePlan::cheaper(const QString &sql, sqlite3 *db, const RowCount &count)
{
    // Most statements are not pages: leave them before tokenizing.
    if (!db || !sql.contains(u"NOT IN", Qt::CaseInsensitive))
        return QString();
    const std::vector<rewrite::SqlToken> tokens = rewrite::SqlTokenizer::tokenize(sql);
    if (tokens.empty())
        return QString();
    const StatementText s(sql, tokens, 0, int(tokens.size()) - 1);
    for (int k = 0; k + 18 < s.size(); ++k) {
        // (SELECT TOP n * FROM T WHERE K NOT IN (SELECT TOP s K FROM T
        if (s.kindAt(k) != TokenKind::Open || !s.isKeyword(k + 1, Keyword::Select)
            || !s.isKeyword(k + 2, Keyword::Top) || s.textAt(k + 4) != u"*"
            || !s.isKeyword(k + 5, Keyword::From) || !isSimpleName(s, k + 6)
            || !s.isKeyword(k + 7, Keyword::Where) || !isSimpleName(s, k + 8)
            || !s.isKeyword(k + 9, Keyword::Not) || !s.isKeyword(k + 10, Keyword::In)
            || s.kindAt(k + 11) != TokenKind::Open || !s.isKeyword(k + 12, Keyword::Select)
            || !s.isKeyword(k + 13, Keyword::Top) || !isSimpleName(s, k + 15)
            || !s.isKeyword(k + 16, Keyword::From) || !isSimpleName(s, k + 17))
            continue;
        const qint64 rows = wholeNumber(s, k + 3);
        const qint64 skipped = wholeNumber(s, k + 14);
        const QString table = s.bareNameAt(k + 6).toString();
        const QString key = s.bareNameAt(k + 8).toString();
        const int outerClose = s.match(k);
        const int innerClose = s.match(k + 11);
        if (rows <= 0 || skipped < 0 || outerClose < 0 || innerClose < 0
            || !sameName(s.bareNameAt(k + 15), key) || !sameName(s.bareNameAt(k + 17), table))
            continue;

        // Both SELECTs order alike, by plain columns.
        const int innerOrder = orderAt(s, k + 18, innerClose);
        const int outerOrder = orderAt(s, innerClose + 1, outerClose);
        QList<OrderTerm> order, outer;
        if (innerOrder < 0 || outerOrder < 0
            || !readOrder(s, innerOrder + 2, innerClose, &order)
            || !readOrder(s, outerOrder + 2, outerClose, &outer) || !sameOrder(order, outer))
            continue;

        // Both walks keep the same rows: WHERE c inside, AND c' after the NOT IN.
        QStringList inner, after;
        const bool innerWhere = innerOrder > k + 18;
        if (innerWhere
            && (!s.isKeyword(k + 18, Keyword::Where)
                || !readConjuncts(s, k + 19, innerOrder, &inner)))
            continue;
        if (outerOrder > innerClose + 1
            && (!s.isKeyword(innerClose + 1, Keyword::And)
                || !readConjuncts(s, innerClose + 2, outerOrder, &after)))
            continue;
        if (inner != after || !keyIsRowid(db, table, key))
            continue;
        // An order by the key itself is the table's own: no ties.
        const bool byKey = order.size() == 1 && sameName(order.first().column, key);
        // Ties go by the key, descending when every column descends, so that an index of the
        // order's columns (whose entries end with the rowid) serves it walked either way.
        const bool descending = std::all_of(order.begin(), order.end(),
                                            [](const OrderTerm &t) { return t.descending; });
        const QString keyTerm = s.textAt(k + 8) + (descending ? QStringLiteral(" DESC")
                                                              : QString());

        // The rows hold only the columns the rest of the statement names (and the key, which
        // a last ORDER BY over the page reads), so that an index that holds them all gives the
        // page without reading the table.
        QStringList named = namedColumns(db, s, k, outerClose, table);
        if (!named.isEmpty() && !named.contains(key, Qt::CaseInsensitive))
            named.prepend(key);
        // A page read from the other end is sorted back by its order's columns.
        for (const OrderTerm &term : order) {
            if (!named.isEmpty() && !named.contains(term.column, Qt::CaseInsensitive))
                named << term.column;
        }
        QStringList quoted;
        for (const QString &column : named)
            quoted << bracketed(column);
        const QString columns = named.isEmpty() ? QStringLiteral("*")
                                                : quoted.join(QStringLiteral(", "));
        const QString where = innerWhere
            ? QStringLiteral(" ") + s.sourceBetween(k + 18, innerOrder - 1).toString()
            : QString();
        const QString writtenOrder = s.sourceBetween(innerOrder + 2, innerClose - 1).toString();
        // A search (a LIKE, which no index serves) may keep a few rows of many: walking an
        // index would look each row up in the table, where one read of the table and a sort of
        // the rows it keeps, up to the page's end, give the same rows in the same order.
        const bool search = !byKey && innerWhere && holdsLike(s, k + 19, innerOrder);

        // A page past the middle of the rows is read from the other end, with the smaller
        // offset. The first pages are read from the start without counting.
        qint64 fromEnd = -1;
        qint64 fetched = rows;
        if (count && skipped >= 2 * rows) {
            const qint64 total = count(QStringLiteral("SELECT COUNT(*) FROM ") + s.textAt(k + 6)
                                       + where);
            if (total > skipped && total - skipped - rows < skipped) {
                fromEnd = std::max<qint64>(0, total - skipped - rows);
                fetched = std::min(rows, total - skipped);
            }
        }

        QString plan;
        if (fromEnd >= 0) {
            plan = QStringLiteral("SELECT TOP %1 * FROM (SELECT ").arg(fetched) + columns
                + QStringLiteral(" FROM ") + s.textAt(k + 6) + where
                + QStringLiteral(" ORDER BY ") + reversedOrder(order, search);
            if (!byKey)
                plan += QStringLiteral(", ") + s.textAt(k + 8)
                    + (descending ? QString() : QStringLiteral(" DESC"));
            plan += QStringLiteral(" OFFSET %1 ROWS FETCH NEXT %2 ROWS ONLY) AS kqPagina "
                                   "ORDER BY ")
                        .arg(fromEnd)
                        .arg(fetched)
                + writtenOrder;
        } else {
            // The first page is a TOP: SQLite then reads it straight from the table or index,
            // where an OFFSET makes it copy every row through a subquery of its own.
            plan = QStringLiteral("SELECT ")
                + (skipped == 0 ? QStringLiteral("TOP %1 ").arg(rows) : QString()) + columns
                + QStringLiteral(" FROM ") + s.textAt(k + 6) + where
                + QStringLiteral(" ORDER BY ")
                + (search ? unindexedOrder(s, innerOrder + 2, innerClose) : writtenOrder);
        }
        if (!byKey)
            plan += QStringLiteral(", ") + keyTerm;
        if (skipped > 0 && fromEnd < 0) {
            plan += QStringLiteral(" OFFSET ") + QString::number(skipped)
                + QStringLiteral(" ROWS FETCH NEXT ") + QString::number(rows)
                + QStringLiteral(" ROWS ONLY");
        }
        const int from = s.at(k + 1).start;
        const int to = s.at(outerClose).start;
        QString planned = sql.left(from) + plan + sql.mid(to);
        // A last ORDER BY o over the page sorts its rows again: there too ties go by the key,
        // read from the page (its alias names it, whatever the select list calls its columns).
        const int last = byKey ? -1 : finalOrder(s, outerClose, order);
        const int alias = s.isKeyword(outerClose + 1, Keyword::As) ? outerClose + 2
                                                                   : outerClose + 1;
        if (last >= 0 && isSimpleName(s, alias)) {
            const qsizetype end = from + plan.size() + s.at(last).start + s.at(last).length - to;
            planned.insert(end, QStringLiteral(", ") + s.textAt(alias) + u'.' + keyTerm);
        }
        return planned;
    }
    return QString();
}

} // namespace ado::sqlite
