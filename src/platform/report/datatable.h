#pragma once

#include "platform/report/condition.h"
#include "platform/report/definition.h"
#include "platform/report/fieldref.h"

#include "platform/ado/connection.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>

#include <vector>

namespace report {

// The rows a report prints: the fields it names, by "TABLE.COLUMN" key.
class DataTable
{
public:
    int column(const FieldRef &field) const { return m_index.value(field.key(), -1); }
    int rowCount() const { return int(m_rows.size()); }
    const QVector<QVariant> &row(int r) const { return m_rows.at(r); }
    QVariant value(int r, int column) const
    {
        return column < 0 ? QVariant() : m_rows.at(r).at(column);
    }

    void setColumns(const std::vector<FieldRef> &fields);
    void appendRow(QVector<QVariant> row) { m_rows.append(std::move(row)); }

private:
    QHash<QString, int> m_index;
    QList<QVector<QVariant>> m_rows;
};

// What one query of a report asks for.
struct QueryPlan
{
    std::vector<FieldRef> fields;             // the columns to read (duplicates allowed)
    const Condition *selection = nullptr;     // the record-selection formula
    QStringList sortFields;                   // "+{T.C}"/"-{T.C}"; the report's own when none
    QList<QPair<FieldRef, QVariant>> equal;   // sub-report links: field = value
};

// The SELECT of a query with '?' for every value, and the values in order.
struct SqlQuery
{
    QString sql;
    QVariantList parameters;
};

// Throws ErrUnknownField for a field of a table the report does not name.
SqlQuery buildQuery(const Definition &definition, const QueryPlan &plan);

// Runs the query on the connection; a field naming no column gives ErrUnknownField, any other
// database failure the database's own error.
DataTable runQuery(const ado::Connection &connection, const Definition &definition,
                   const QueryPlan &plan);

} // namespace report
