#pragma once

#include <QString>
#include <QStringList>

namespace ado::odbc {

// The table a plain one-table SELECT reads, for drivers that do not name the base table of
// result columns (FreeTDS names none): "SELECT [TOP n] * | columns FROM [owner.]table [alias]
// [WITH (hints)] [WHERE …] [ORDER BY …]". Joins, unions, grouping, DISTINCT and
// cross-database names give no table: their columns stay read-only, as they would anyway.
struct QueryTable
{
    QString table;        // unquoted, without owner; empty: not a plain one-table query
    bool allColumns = false;  // "*" or "alias.*" in the select list
    QStringList columns;  // columns selected by their own name (not aliased, not computed)
};

QueryTable queryTableOf(const QString &sql);

} // namespace ado::odbc
