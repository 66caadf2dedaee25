#include "platform/ado/sqlite/sqlitetypes.h"

#include "platform/ado/sqlite/sqlitevalues.h"

#include <QHash>

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

DeclaredType make(int type, qint32 size, ValueKind kind, int precision = 255, int scale = 255)
{
    DeclaredType t;
    t.type = type;
    t.definedSize = size;
    t.kind = kind;
    t.precision = precision;
    t.scale = scale;
    return t;
}

constexpr qint32 longSize = 2147483647;

DeclaredType parse(const QString &declaration)
{
    const QString d = declaration.trimmed().toUpper();
    const qsizetype open = d.indexOf(u'(');
    const QString base = (open < 0 ? d : d.left(open)).trimmed();
    QStringList args;
    if (open >= 0) {
        const qsizetype close = d.indexOf(u')', open);
        args = d.mid(open + 1, (close < 0 ? d.size() : close) - open - 1).split(u',');
    }
    // SQLite declarations cannot say MAX: a length past SQL Server's limits stands for it.
    const QString first = args.isEmpty() ? QString() : args.first().trimmed();
    const bool isMax = first == u"MAX"
                       || first.toLongLong() > (base == u"NVARCHAR" ? 4000 : 8000);
    const int length = args.isEmpty() || isMax ? -1 : args.first().trimmed().toInt();

    if (base == u"INT" || base == u"INTEGER")
        return make(adInteger, 4, ValueKind::Integer, 10);
    if (base == u"SMALLINT")
        return make(adSmallInt, 2, ValueKind::Integer, 5);
    if (base == u"TINYINT")
        return make(adTinyInt, 1, ValueKind::Integer, 3);
    if (base == u"BIGINT")
        return make(adBigInt, 8, ValueKind::BigInteger, 19);
    if (base == u"FLOAT" || base == u"DOUBLE" || base == u"DOUBLE PRECISION")
        return make(adDouble, 8, ValueKind::Double, 15);
    if (base == u"REAL")
        return make(adSingle, 4, ValueKind::Double, 7);
    if (base == u"MONEY")
        return make(adCurrency, 8, ValueKind::Currency, 19, 4);
    if (base == u"SMALLMONEY")
        return make(adCurrency, 4, ValueKind::Currency, 10, 4);
    if (base == u"NUMERIC" || base == u"DECIMAL" || base == u"DEC") {
        const int precision = args.isEmpty() ? 18 : args.value(0).trimmed().toInt();
        const int scale = args.size() > 1 ? args.value(1).trimmed().toInt() : 0;
        const ValueKind kind = scale == 0 ? ValueKind::WholeDecimal
                               : scale <= 4 ? ValueKind::Currency : ValueKind::Double;
        return make(adNumeric, 19, kind, precision, scale);
    }
    if (base == u"BIT" || base == u"BOOLEAN")
        return make(adBoolean, 2, ValueKind::Boolean);
    if (base == u"SMALLDATETIME")
        return make(adDBTimeStamp, 16, ValueKind::DateTime, 16, 0);
    if (base == u"DATETIME" || base == u"DATETIME2"
        || base == u"TIMESTAMP")
        return make(adDBTimeStamp, 16, ValueKind::DateTime, 23, 3);
    if (base == u"DATE")
        return make(adDBDate, 6, ValueKind::DateTime, 10, 0);
    if (base == u"CHAR")
        return make(adChar, length < 0 ? 1 : length, ValueKind::Text);
    if (base == u"NCHAR")
        return make(adWChar, length < 0 ? 1 : length, ValueKind::Text);
    if (base == u"VARCHAR")
        return isMax ? make(adLongVarChar, longSize, ValueKind::Text)
                     : make(adVarChar, length < 0 ? 1 : length, ValueKind::Text);
    if (base == u"NVARCHAR")
        return isMax ? make(adLongVarWChar, longSize / 2, ValueKind::Text)
                     : make(adVarWChar, length < 0 ? 1 : length, ValueKind::Text);
    if (base == u"TEXT")
        return make(adLongVarChar, longSize, ValueKind::Text);
    if (base == u"NTEXT")
        return make(adLongVarWChar, longSize / 2, ValueKind::Text);
    if (base == u"IMAGE" || base == u"BLOB")
        return make(adLongVarBinary, longSize, ValueKind::Binary);
    if (base == u"VARBINARY")
        return isMax ? make(adLongVarBinary, longSize, ValueKind::Binary)
                     : make(adVarBinary, length < 0 ? 1 : length, ValueKind::Binary);
    if (base == u"BINARY")
        return make(adBinary, length < 0 ? 1 : length, ValueKind::Binary);
    if (base == u"UNIQUEIDENTIFIER")
        return make(adGUID, 16, ValueKind::Text);
    return make(adVarWChar, 0, ValueKind::Any);
}

} // namespace

DeclaredType declaredType(const QString &declaration)
{
    // The same few declarations come back for every query: parse each once.
    static QHash<QString, DeclaredType> cache;
    const auto it = cache.constFind(declaration);
    if (it != cache.constEnd())
        return it.value();
    const DeclaredType t = parse(declaration);
    if (cache.size() < 1000)
        cache.insert(declaration, t);
    return t;
}

DeclaredType computedType(int storageClass, qint64 integerValue, const QString &textValue)
{
    switch (storageClass) {
    case SQLITE_INTEGER:
        if (integerValue < INT_MIN || integerValue > INT_MAX)
            return make(adBigInt, 8, ValueKind::BigInteger, 19);
        return make(adInteger, 4, ValueKind::Integer, 10);
    case SQLITE_FLOAT:
        return make(adDouble, 8, ValueKind::Double, 15);
    case SQLITE_BLOB:
        return make(adLongVarBinary, longSize, ValueKind::Binary);
    case SQLITE_TEXT:
        // A date computed by the statement (GETDATE(), MAX of a date column) reads as a date,
        // as it would from SQL Server.
        if (isStoredDateTime(textValue))
            return make(adDBTimeStamp, 16, ValueKind::DateTime, 23, 3);
        return make(adVarWChar, qMax<qint32>(qint32(textValue.size()), 1), ValueKind::Any);
    default:
        return make(adVarWChar, 1, ValueKind::Any);
    }
}

} // namespace ado::sqlite
