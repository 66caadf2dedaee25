#include "platform/ado/odbc/odbctypes.h"

#include "platform/ado/types.h"

#include <QRegularExpression>

#include <sqlext.h>
#include <sqlucode.h>

#include <limits>

namespace ado::odbc {

namespace {

constexpr int adUnsignedTinyInt = 17; // SQL Server's tinyint, as its provider reports it
constexpr qint32 kLongSize = std::numeric_limits<qint32>::max();

qint32 sizeOf(SQLULEN size)
{
    if (size == 0 || size > SQLULEN(kLongSize))
        return kLongSize;
    return qint32(size);
}

bool isMoney(const QString &name, SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT scale)
{
    if (name.startsWith(QLatin1String("money")) || name.startsWith(QLatin1String("smallmoney"))
        || name.startsWith(QLatin1String("currency")))
        return true;
    // Without a type name, SQL Server's money is known by its shape.
    return name.isEmpty() && (sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC) && scale == 4
           && (size == 19 || size == 10);
}

// "decimal(19,4)": precision 19, scale 4; a missing part stays as given.
void readDecimalShape(const QString &name, SQLULEN *precision, SQLSMALLINT *scale)
{
    static const QRegularExpression shape(
        QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const QRegularExpressionMatch match = shape.match(name);
    if (!match.hasMatch())
        return;
    *precision = match.captured(1).toULongLong();
    *scale = match.hasCaptured(2) ? SQLSMALLINT(match.captured(2).toInt()) : 0;
}

ColumnType byDriverType(SQLSMALLINT sqlType, SQLULEN size)
{
    switch (sqlType) {
    case SQL_INTEGER:
        return {ValueKind::Integer, adInteger, 4};
    case SQL_SMALLINT:
        return {ValueKind::Integer, adSmallInt, 2};
    case SQL_TINYINT:
        return {ValueKind::Integer, adUnsignedTinyInt, 1};
    case SQL_BIGINT:
        return {ValueKind::BigInt, adBigInt, 8};
    case SQL_REAL:
        return {ValueKind::Double, adSingle, 4};
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return {ValueKind::Double, adDouble, 8};
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        return {ValueKind::Decimal, adNumeric, 19};
    case SQL_BIT:
        return {ValueKind::Bit, adBoolean, 2};
    case SQL_TYPE_DATE:
    case SQL_DATE:
        return {ValueKind::Date, adDBDate, 16};
    case SQL_TYPE_TIME:
    case SQL_TIME:
        return {ValueKind::Time, adDBTime, 16};
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
        return {ValueKind::Timestamp, adDBTimeStamp, 16};
    case SQL_CHAR:
        return {ValueKind::Text, adChar, sizeOf(size)};
    case SQL_VARCHAR:
        return {ValueKind::Text, adVarChar, sizeOf(size)};
    case SQL_LONGVARCHAR:
        return {ValueKind::Text, adLongVarChar, sizeOf(size)};
    case SQL_WCHAR:
        return {ValueKind::Text, adWChar, sizeOf(size)};
    case SQL_WVARCHAR:
        return {ValueKind::Text, adVarWChar, sizeOf(size)};
    case SQL_WLONGVARCHAR:
        return {ValueKind::Text, adLongVarWChar, sizeOf(size)};
    case SQL_BINARY:
        return {ValueKind::Binary, adBinary, sizeOf(size)};
    case SQL_VARBINARY:
        return {ValueKind::Binary, adVarBinary, sizeOf(size)};
    case SQL_LONGVARBINARY:
        return {ValueKind::Binary, adLongVarBinary, sizeOf(size)};
    case SQL_GUID:
        return {ValueKind::Text, adGUID, 16};
    default:
        break;
    }
    return {ValueKind::Text, adVarWChar, sizeOf(size)};
}

} // namespace

ColumnType columnType(SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT scale,
                      const QString &typeName)
{
    const QString name = typeName.trimmed().toLower();
    ColumnType type;
    if (isMoney(name, sqlType, size, scale)) {
        type = {ValueKind::Decimal, adCurrency, 8};
        size = 19;
        scale = 4;
    } else if (name.startsWith(QLatin1String("decimal"))
               || name.startsWith(QLatin1String("numeric"))) {
        type = {ValueKind::Decimal, adNumeric, 19};
        readDecimalShape(name, &size, &scale);
    } else if (name == QLatin1String("blob") || name == QLatin1String("image")) {
        type = {ValueKind::Binary, adLongVarBinary, kLongSize};
    } else {
        type = byDriverType(sqlType, size);
    }
    if (type.kind == ValueKind::Decimal) {
        type.precision = int(size);
        type.scale = scale;
    } else if (type.kind != ValueKind::Text && type.kind != ValueKind::Binary) {
        type.precision = int(size);
    }
    return type;
}

} // namespace ado::odbc
