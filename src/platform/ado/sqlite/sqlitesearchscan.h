#pragma once

#include <QString>

namespace ado::sqlite {

// A grid's search over every column (one kq_likeany call, see SearchCondition) reads every row
// of its table. Where that call is the whole condition of a SELECT from one table, SQLite may
// read the rows from an index that holds every column the statement names (the contact list's
// does), in the index's order, whose pages lie scattered in the file: a search then costs half
// as much again as a read of the table. The statement reads the table itself (NOT INDEXED);
// it keeps the same rows, and an ORDER BY gives them in the same order.
class SearchScan
{
public:
    // The SQLite text with NOT INDEXED after each such table; empty when it holds none.
    static QString wholeTable(const QString &sqliteText);
};

} // namespace ado::sqlite
