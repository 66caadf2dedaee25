#pragma once

#include "platform/ado/sqlite/rewrite/sqltype.h"

#include <QString>

namespace ado::rewrite {

// What a value becomes on its way into a column, written around the value's text: every write
// (INSERT ... VALUES, INSERT ... SELECT, UPDATE, a recordset's write-back) converts through
// here, so that a column holds what SQL Server would store in it.
struct StoredValue
{
    QString before;
    QString after;

    // A value stored into a column of an exact, date, integer or bit type, or of a sized text
    // type, may change on the way; into any other it stays as it is.
    static bool convertsOnTheWay(const SqlType &column);
    // The conversion into `column` of a value of type `source` (Unknown when not known): an
    // amount rounded to the scale (8115 on overflow), a date read as the type keeps it, a
    // number cut to an integer and checked against its range (money rounded), 'TRUE' and
    // 'FALSE' a bit (245 for another text), a text cut of the blanks past the length. Empty
    // when the type needs none.
    static StoredValue into(const SqlType &column, const SqlType &source = SqlType());
};

} // namespace ado::rewrite
