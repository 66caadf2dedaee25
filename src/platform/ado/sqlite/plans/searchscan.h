#pragma once

#include <QList>

namespace ado::rewrite {
class StatementText;
}

namespace ado::sqlite {

// A grid's search over every column (one kq_likeany call, see SearchCondition) reads every row
// of its table. Where that call is the whole condition of a SELECT from one table, SQLite may
// read the rows from an index that holds every column the statement names (the contact list's
// does), in the index's order, whose pages lie scattered in the file: a search then costs half
// as much again as a read of the table. The statement reads the table itself (NOT INDEXED);
// it keeps the same rows, and an ORDER BY gives them in the same order.
// Every read of that table in the statement is treated alike: when another SELECT of the
// statement reads it otherwise (the page's outer SELECT, with its NOT IN), none is changed, so
// that rows that tie on the order come in the same order in each.
class SearchScan
{
public:
    // Adds NOT INDEXED after each such table; `groups` are the opening parentheses of the
    // fused searches.
    static void readWholeTables(rewrite::StatementText &s, const QList<int> &groups);
};

} // namespace ado::sqlite
