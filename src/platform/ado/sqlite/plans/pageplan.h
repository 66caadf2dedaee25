#pragma once

#include <QString>

#include <functional>

struct sqlite3;

namespace ado::sqlite {

// The paged grid asks for a page as
//   (SELECT TOP n * FROM T WHERE K NOT IN (SELECT TOP s K FROM T [WHERE c] ORDER BY o)
//    [AND c'] ORDER BY o)
// which SQLite runs by collecting the first s keys and walking the table again past them: the
// last page of a large table costs two walks of it. Worse, rows that tie on o come in whatever
// order each SELECT reads them (an index of other columns, the table), so NOT IN may skip rows
// the second SELECT then shows again, and a row of a tie may be on no page. Where K is T's
// INTEGER PRIMARY KEY (the rowid: unique, never NULL) and c' holds the same conditions as c,
// joined by AND in any order (no OR or BETWEEN at their top level, so both see the same rows),
// and o is plain columns of T, the engine runs
//   (SELECT * FROM T [WHERE c] ORDER BY o, K OFFSET s ROWS FETCH NEXT n ROWS ONLY)
// (the first page, s = 0, as SELECT TOP n * FROM T [WHERE c] ORDER BY o, K): ties go by the key
// on every page, so every row is on exactly one page. K descends when every column of o does,
// so that an index of o's columns, whose entries end with the rowid, serves the order walked
// either way; SQLite walks such an index where there is one, and sorts once otherwise.
// The plan's rows hold only the columns of T that the rest of the statement names (all of
// them when it may read one without naming it): an index that holds those columns then gives
// the page without a look-up of each row in the table.
// Where c holds a LIKE (a search: no index serves it, and it may keep a few rows of many) the
// plan orders by "+o, K" instead: SQLite then reads the table once and sorts the rows it keeps
// up to the page's end, rather than walking an index and looking each entry's row up. A
// column under "+" keeps its collation, so the order is the same.
// A last "ORDER BY o" over the page (the grid sorts its page again) orders ties by the page's
// key as well.
// Where no index gives o, SQLite sorts every row to skip s of them, keeping the first s + n
// in a sorter of that size: the last page of a large table sorts it whole. A page past the
// middle of the N rows is read from the other end: o and K each turned the other way, the
// offset N - s - n, and the page's rows turned back, which is the same page (the order with
// the key has no ties, and each of its terms turned, NULLs included, is its exact reverse).
// N comes from `count` (a COUNT(*) of T [WHERE c], in SQL Server's dialect), asked only from
// the third page on; without it the page is read from the start. Rows another process writes
// between the count and the page move that page as they move any page read later.
class PagePlan
{
public:
    // The rows of a SQL Server COUNT(*) statement; a negative number when it cannot tell.
    using RowCount = std::function<qint64(const QString &countSql)>;

    // The statement to run in place of `sql`; empty when `sql` has no such page.
    static QString cheaper(const QString &sql, sqlite3 *db, const RowCount &count = {});
};

} // namespace ado::sqlite
