#pragma once

#include <QString>

struct sqlite3;

namespace ado::sqlite {

// The paged grid asks for a page as
//   (SELECT TOP n * FROM T WHERE K NOT IN (SELECT TOP s K FROM T [WHERE c] ORDER BY o)
//    [AND c'] ORDER BY o)
// which SQLite runs by collecting the first s keys and walking the table again past them: the
// last page of a large table costs two walks of it. Where the database shows that the rows are
// those of
//   (SELECT * FROM T [WHERE c] ORDER BY o, K OFFSET s ROWS FETCH NEXT n ROWS ONLY)
// (the first page, s = 0, as SELECT TOP n * FROM T [WHERE c] ORDER BY o, K)
// the engine runs that instead, and otherwise the statement as written. The two agree when
//  - K is T's INTEGER PRIMARY KEY (the rowid: unique, never NULL, so NOT IN skips exactly the
//    s rows the subquery chose);
//  - c' holds the same conditions as c, joined by AND in any order (no OR or BETWEEN at their
//    top level), so both walks see the same rows;
//  - o is K alone (the table's own order, without ties; the plan orders by K alone), or plain
//    columns of T, all ascending or all descending, on which T has an index that starts with
//    exactly those columns with their own collation and ends there or goes on with K, and no
//    index that starts alike goes on otherwise: both ORDER BYs of the statement walk such an
//    index, whose entries go on with K or end with the rowid, so ties come in key order
//    (descending when walked backwards), which is the order the plan names with its trailing K.
// The plan's rows hold only the columns of T that the rest of the statement names (all of
// them when it may read one without naming it): an index that holds those columns then gives
// the page without a look-up of each row in the table.
// Where c holds a LIKE (a search: no index serves it, and it may keep a few rows of many) the
// plan orders by "+o, K" instead: SQLite then reads the table once and sorts the rows it keeps
// up to the page's end, rather than walking the index and looking each entry's row up. A
// column under "+" keeps its collation, so the order, ties in key order, is the index's.
// A statement that is only the page with its columns and "ORDER BY o" after it (no WHERE)
// loses that last ORDER BY: the plan's rows already come in that order, and sorting them again
// keeps ties as they come.
class PagePlan
{
public:
    // The statement to run in place of `sql`; empty when `sql` has no such page or the
    // database cannot show that the cheaper one gives the same rows.
    static QString cheaper(const QString &sql, sqlite3 *db);
};

} // namespace ado::sqlite
