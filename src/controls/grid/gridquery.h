#pragma once

#include "controls/grid/aliases.h"
#include "controls/grid/searchsql.h"

#include <QList>
#include <QSet>
#include <QString>

// One all-pages search: the text as typed and the columns it is looked for in. A search over
// one field has one column; one over every field ("Todos") is an OR group of the columns that
// take part (a date column only when the text is a date).
struct GridSearch
{
    QString text;
    QList<searchsql::Columna> columns;
    bool group = false;
};

// What the grid shows, as one value: the host's statement, the columns it selects, the user's
// searches and order, and the page on screen. The widgets show it and change it; the statements
// the grid sends are written from it by gridquery::statements and never read back.
struct GridQuery
{
    QString base;                 // the host's statement, trailing blanks included
    QString key;                  // column the pages are cut by; empty pages by "ID"
    AliasCampos aliases;          // "expression as alias" pairs of the base statement
    QString fields;               // select list of every usable field
    QString chosenFields;         // select list of the chosen columns; blank: every field
    QList<GridSearch> searches;   // each one narrows the ones before it
    int scope = 2;                // 1: searches only skip rows of earlier pages; 2: all pages
    QString order;                // ORDER BY clause, keyword included; empty for none
    int page = 1;
    qint64 pageSize = 4000;
    QSet<int> dateColumns;        // 0-based indexes of the fields that are dates
};

namespace gridquery {

struct Statements
{
    QString rows;    // the base statement narrowed by the searches: its rows are the ones paged
    QString count;   // COUNT(*) over `rows`; empty when `rows` is a procedure call
    QString page;    // the rows of the page on screen
};

// Every statement of the grid for its query. `oracle` writes the page for Oracle's ROWNUM.
Statements statements(const GridQuery &q, bool oracle);

// The searches as one condition, joined by AND; empty for none.
QString searchCondition(const QList<GridSearch> &searches);

} // namespace gridquery
