#pragma once

#include "platform/ado/driver.h"

#include <QVector>

// The statements that write a client-side recordset's changes back to its base table.
namespace ado {

struct WriteBackPlan
{
    QString table;              // empty: nothing in the recordset can be written back
    QVector<int> rowIdentity;   // fields whose original values find the row
    bool byKey = false;         // rowIdentity is the table's key (else every base column)
    int identityField = -1;     // the table's identity column among the fields
};

struct WriteBackStatement
{
    QString sql;
    QVariantList parameters;    // UPDATE, DELETE
    QVector<int> valueFields;   // INSERT: the fields whose values are the parameters, in order
};

// The base table is the table of the first field that has one; the row is found by the
// table's key when the recordset holds all of its columns, else by every base column.
WriteBackPlan planWriteBack(const QList<ColumnInfo> &columns, Driver &driver,
                            QList<Error> *errors);

// INSERT of the assigned fields.
WriteBackStatement insertStatement(const WriteBackPlan &plan, const QList<ColumnInfo> &columns,
                                   const QVector<bool> &dirty, const Driver &driver);
// UPDATE of the assigned fields, on the row found by the plan and by the assigned fields'
// original values: a row someone changed meanwhile is not found (an optimistic conflict).
WriteBackStatement updateStatement(const WriteBackPlan &plan, const QList<ColumnInfo> &columns,
                                   const QVector<QVariant> &row,
                                   const QVector<QVariant> &original,
                                   const QVector<bool> &dirty, const Driver &driver);
// SELECT COUNT(*) of the row found by the plan whose every comparable base column still holds
// its original value: 0 when someone changed or deleted it since it was read.
WriteBackStatement unchangedStatement(const WriteBackPlan &plan, const QList<ColumnInfo> &columns,
                                      const QVector<QVariant> &original, const Driver &driver);
WriteBackStatement deleteStatement(const WriteBackPlan &plan, const QList<ColumnInfo> &columns,
                                   const QVector<QVariant> &original, const Driver &driver);

} // namespace ado
