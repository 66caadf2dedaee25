#pragma once

#include <QString>
#include <QtGlobal>

#include <sql.h>

namespace ado::odbc {

// How a column's values are read and which ADO type they stand for.
enum class ValueKind { Integer, BigInt, Double, Bit, Decimal, Date, Time, Timestamp, Text,
                       Binary };

struct ColumnType
{
    ValueKind kind = ValueKind::Text;
    int adoType = 0;
    qint32 definedSize = 0;
    int precision = 0;  // numbers only
    int scale = 0;      // decimals only
};

// From what SQLDescribeCol/SQLColumns report. `typeName` is the server's own name ("money",
// "int identity", SQLite's declared "DECIMAL(19,4)"): money is Currency, and a declared decimal
// or blob is one whatever SQL type the driver reports for it.
ColumnType columnType(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT scale,
                      const QString &typeName);

} // namespace ado::odbc
