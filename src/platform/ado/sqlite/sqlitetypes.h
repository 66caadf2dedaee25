#pragma once

#include "platform/ado/driver.h"

#include <QString>

// ADO field types from the SQL Server types the schema declares on its columns.
namespace ado::sqlite {

// How a column's values are read into Qt values.
// Amounts (MONEY, decimals with 1 to 4 places) are text::Currency; whole-number decimals are
// qint64.
enum class ValueKind { Integer, BigInteger, Double, Currency, WholeDecimal, Boolean, DateTime,
                       Text, Binary, Any };

struct DeclaredType
{
    int type = adVarWChar;
    qint32 definedSize = 0;
    int precision = 255;
    int scale = 255;
    ValueKind kind = ValueKind::Any;
};

// "INT", "NVARCHAR(50)", "NUMERIC(18,4)", "DATETIME", "BIT", "MONEY", "IMAGE"...: ADO type,
// DefinedSize, precision and scale as SQL Server's provider reports them. An empty or
// unknown declaration gives kind Any.
DeclaredType declaredType(const QString &declaration);

// The type of a computed column, judged from its first non-null value's SQLite storage class
// (SQLITE_INTEGER...) and, for texts, from the value itself.
DeclaredType computedType(int storageClass, qint64 integerValue, const QString &textValue);

} // namespace ado::sqlite
