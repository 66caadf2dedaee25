#pragma once

#include <QString>

// The ORDER BY text of the page query.
struct Ordenamiento
{
    int OrdenSent = 0;     // 0 natural, 1 ascending, 2 descending, 3 keep
    int Order = 1;         // 1 one column, 2 a sequence of columns
    QString sql;           // the base query
    QString campo;         // field expression of the ordered column; empty when none is found
};

// The new order clause, given the one in force. An ascending or descending order on a column
// that is not found is the natural one.
QString ArmarOrderBy(const Ordenamiento &o, const QString &OrderBy);
