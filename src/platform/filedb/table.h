#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>

// One table read from an outside file: its column names and its rows, each value a text, a
// number, a date or Null.
namespace filedb {

struct Table
{
    QStringList columns;
    QList<QVector<QVariant>> rows;
};

} // namespace filedb
