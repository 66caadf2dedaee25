/*
 * Reads a statement's current result into column descriptions and rows. describeColumns has to run
 * before fetchRows: it fills m_types and m_scales, which set the width of the row store and the
 * way each value is converted. fetchRows then takes every row's columns from left to right, the
 * order in which SQLGetData works with all drivers. Fixed-size values go straight into a C
 * variable, while texts, binaries and decimals pass through longValue. NULL comes back as a null
 * variant that still carries the value's type.
 */
#include "platform/ado/odbc/odbcresultreader.h"

#include "platform/ado/odbc/odbcdiagnostics.h"
#include "platform/ado/odbc/odbctext.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <sqlext.h>
#include <sqlucode.h>

#include <limits>

namespace ado::odbc {

namespace {

constexpr SQLLEN kChunkBytes = 32 * 1024;

// A driver's decimal text in the form the layer hands on: "-.5" becomes "-0.5".
QString normalizedDecimal(QString text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    else if (text.startsWith(QLatin1String("-.")))
        text.insert(1, QLatin1Char('0'));
    return text;
}

QTime timeOf(SQLUSMALLINT hour, SQLUSMALLINT minute, SQLUSMALLINT second, SQLUINTEGER fraction)
{
    // From nanoseconds to milliseconds, the rest cut off: 123,456,789 gives 123.
    return QTime(hour, minute, second, int(fraction / 1000000));
}

} // namespace

OdbcResultReader::OdbcResultReader(SQLHSTMT statement, const OdbcDiagnostics &diagnostics,
                                   QList<Error> *errors)
    : m_statement(statement)
    , m_diagnostics(diagnostics)
    , m_errors(errors)
{}

int OdbcResultReader::columnCount()
{
    SQLSMALLINT count = 0;
    check(SQLNumResultCols(m_statement, &count));
    return count;
}

QList<ColumnInfo> OdbcResultReader::describeColumns()
{
    QList<ColumnInfo> columns;
    // Both lists are rebuilt together and share the column index; leftovers from an earlier call
    // would shift the types against the columns.
    m_types.clear();
    m_scales.clear();
    const int count = columnCount();
    for (SQLUSMALLINT column = 1; column <= count; ++column) {
        SQLWCHAR name[512] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT scale = 0;
        SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
        // The name buffer is measured in characters here, whereas SQLColAttributeW takes its size
        // in bytes.
        check(SQLDescribeColW(m_statement, column, name, SQLSMALLINT(std::size(name)),
                              &nameLength, &sqlType, &size, &scale, &nullable));
        const ColumnType type = columnType(sqlType, size, scale,
                                           textAttribute(column, SQL_DESC_TYPE_NAME));
        ColumnInfo info;
        // The driver reports the full length even when it had to cut the name, so the length is
        // held to what fits: 600 becomes 511.
        info.name = fromWide(name, qMin<qsizetype>(nameLength, qsizetype(std::size(name)) - 1));
        info.type = type.adoType;
        info.definedSize = type.definedSize;
        info.precision = type.precision;
        info.scale = type.scale;
        info.baseTable = textAttribute(column, SQL_DESC_BASE_TABLE_NAME);
        info.baseColumn = textAttribute(column, SQL_DESC_BASE_COLUMN_NAME);
        // A column whose nullability the driver does not know counts as nullable.
        info.nullable = nullable != SQL_NO_NULLS;
        info.autoIncrement = numberAttribute(column, SQL_DESC_AUTO_UNIQUE_VALUE) == SQL_TRUE;
        columns.append(info);
        m_types.append(type);
        m_scales.append(type.scale);
    }
    return columns;
}

RowStore OdbcResultReader::fetchRows()
{
    RowStore rows(int(m_types.size()));
    for (;;) {
        const SQLRETURN rc = SQLFetch(m_statement);
        // The end of the rows is the normal way out, so it is handled before check sees the code.
        if (rc == SQL_NO_DATA)
            break;
        check(rc);
        for (int i = 0; i < m_types.size(); ++i)
            rows.appendValue(value(SQLUSMALLINT(i + 1), m_types.at(i).kind));
    }
    return rows;
}

QString OdbcResultReader::textAttribute(SQLUSMALLINT column, SQLUSMALLINT field)
{
    SQLWCHAR text[512] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLColAttributeW(m_statement, column, field, text, sizeof(text),
                                          &length, nullptr);
    // Goes round check on purpose: an unsupported attribute yields an empty text and leaves no
    // entry in the error list.
    if (!SQL_SUCCEEDED(rc))
        return QString(); // not every driver knows every attribute
    return fromWide(text);
}

SQLLEN OdbcResultReader::numberAttribute(SQLUSMALLINT column, SQLUSMALLINT field)
{
    SQLLEN number = 0;
    const SQLRETURN rc = SQLColAttributeW(m_statement, column, field, nullptr, 0, nullptr,
                                          &number);
    // A failed query reads as 0, so describeColumns takes the column as not auto-incrementing.
    return SQL_SUCCEEDED(rc) ? number : 0;
}

QVariant OdbcResultReader::value(SQLUSMALLINT column, ValueKind kind)
{
    switch (kind) {
    case ValueKind::Integer: {
        // Read as 64 bits and narrowed only if it fits: 3,000,000,000 is above the 32-bit limit of
        // 2,147,483,647 and stays a qint64.
        SQLBIGINT number = 0;
        if (!fixedValue(column, SQL_C_SBIGINT, &number, sizeof(number)))
            return QVariant(QMetaType::fromType<qint32>());
        if (number >= std::numeric_limits<qint32>::min()
            && number <= std::numeric_limits<qint32>::max())
            return QVariant(qint32(number));
        return QVariant(qint64(number));
    }
    case ValueKind::BigInt: {
        SQLBIGINT number = 0;
        if (!fixedValue(column, SQL_C_SBIGINT, &number, sizeof(number)))
            return QVariant(QMetaType::fromType<qint64>());
        return QVariant(qint64(number));
    }
    case ValueKind::Double: {
        double number = 0;
        if (!fixedValue(column, SQL_C_DOUBLE, &number, sizeof(number)))
            return QVariant(QMetaType::fromType<double>());
        return QVariant(number);
    }
    case ValueKind::Bit: {
        unsigned char bit = 0;
        if (!fixedValue(column, SQL_C_BIT, &bit, sizeof(bit)))
            return QVariant(QMetaType::fromType<bool>());
        return QVariant(bit != 0);
    }
    case ValueKind::Decimal:
        // The kind alone does not tell an amount from another decimal, so the column's type and
        // scale are looked up too; columns count from 1, the lists from 0.
        return decimalValue(column, m_types.at(column - 1).adoType == adCurrency,
                            m_scales.at(column - 1));
    case ValueKind::Date: {
        SQL_DATE_STRUCT date = {};
        if (!fixedValue(column, SQL_C_TYPE_DATE, &date, sizeof(date)))
            return QVariant(QMetaType::fromType<QDate>());
        return QVariant(QDate(date.year, date.month, date.day));
    }
    case ValueKind::Time: {
        SQL_TIME_STRUCT time = {};
        if (!fixedValue(column, SQL_C_TYPE_TIME, &time, sizeof(time)))
            return QVariant(QMetaType::fromType<QTime>());
        // SQL_TIME_STRUCT has no fraction, so the milliseconds are 0.
        return QVariant(timeOf(time.hour, time.minute, time.second, 0));
    }
    case ValueKind::Timestamp: {
        SQL_TIMESTAMP_STRUCT stamp = {};
        if (!fixedValue(column, SQL_C_TYPE_TIMESTAMP, &stamp, sizeof(stamp)))
            return QVariant(QMetaType::fromType<QDateTime>());
        return QVariant(QDateTime(QDate(stamp.year, stamp.month, stamp.day),
                                  timeOf(stamp.hour, stamp.minute, stamp.second,
                                         stamp.fraction)));
    }
    case ValueKind::Binary:
        return binaryValue(column);
    case ValueKind::Text:
        break;
    }
    return textValue(column);
}

// A fixed-size value into `buffer`; false for NULL.
bool OdbcResultReader::fixedValue(SQLUSMALLINT column, SQLSMALLINT cType, void *buffer,
                                  SQLLEN size)
{
    SQLLEN indicator = 0;
    check(SQLGetData(m_statement, column, cType, buffer, size, &indicator));
    // The indicator is what tells NULL from a real zero, since the caller's variable starts at 0
    // in both cases.
    return indicator != SQL_NULL_DATA;
}

QVariant OdbcResultReader::textValue(SQLUSMALLINT column)
{
    const std::optional<QByteArray> bytes = longValue(column, SQL_C_WCHAR);
    if (!bytes)
        return QVariant(QMetaType::fromType<QString>());
    // The byte count is turned into UTF-16 units, as QString takes its length in characters.
    return QVariant(QString(reinterpret_cast<const QChar *>(bytes->constData()),
                            bytes->size() / qsizetype(sizeof(SQLWCHAR))));
}

QVariant OdbcResultReader::binaryValue(SQLUSMALLINT column)
{
    const std::optional<QByteArray> bytes = longValue(column, SQL_C_BINARY);
    if (!bytes)
        return QVariant(QMetaType::fromType<QByteArray>());
    return QVariant(*bytes);
}

// The whole value, read piece by piece whatever its length; nothing for NULL.
std::optional<QByteArray> OdbcResultReader::longValue(SQLUSMALLINT column, SQLSMALLINT cType)
{
    // Each text piece ends with a zero the driver adds; binary pieces have none.
    const SQLLEN room = kChunkBytes - (cType == SQL_C_WCHAR ? SQLLEN(sizeof(SQLWCHAR)) : 0);
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    // Starts empty but not null, so a value of length zero stays distinct from NULL.
    QByteArray data("");
    for (;;) {
        SQLLEN indicator = 0;
        // Repeated calls for the same column go on where the last one stopped, and the indicator
        // gives the bytes that were left before the call.
        const SQLRETURN rc = SQLGetData(m_statement, column, cType, chunk.data(), kChunkBytes,
                                        &indicator);
        if (rc == SQL_NO_DATA)
            break;
        // Success with info is the usual answer for a piece that did not fit; passing it to check
        // could list a truncation warning per piece.
        if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE)
            check(rc);
        if (indicator == SQL_NULL_DATA)
            return std::nullopt;
        // With 70,000 bytes of text, room is 32,766: the indicators are 70,000, 37,234 and 4,468,
        // so two full pieces and a last one of 4,468 are joined. SQL_NO_TOTAL means that more
        // follows but the driver cannot say how much.
        const bool partial = rc == SQL_SUCCESS_WITH_INFO
                             && (indicator == SQL_NO_TOTAL || indicator > room);
        data.append(chunk.constData(), partial ? room : indicator);
        if (!partial)
            break;
    }
    return data;
}

QVariant OdbcResultReader::decimalValue(SQLUSMALLINT column, bool currency, int scale)
{
    const QVariant read = textValue(column);
    if (read.isNull())
        return read;
    const QString text = normalizedDecimal(read.toString());
    bool ok = false;
    // A driver that knows no scale (SQLite's declared decimals) hands fractions as they are.
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // With scale 0, "12.5" has one decimal and becomes an amount. A fraction too long for an
    // amount keeps scale 0, fails as an integer below and is returned as text.
    if (scale == 0 && point >= 0 && text.size() - point - 1 <= text::Currency::Decimals)
        scale = text::Currency::Decimals;
    if (currency || (scale > 0 && scale <= text::Currency::Decimals)) {
        const text::Currency amount = text::Currency::fromString(text, &ok);
        if (ok)
            return amount.toVariant();
    } else if (scale == 0) {
        // Whole numbers (identities, numeric(18,0) keys) are integers.
        const qint64 number = text.toLongLong(&ok);
        // A number beyond 64 bits, such as one of 25 digits, fails here and keeps its digits as
        // text.
        if (ok)
            return QVariant(number);
    }
    // More decimals than an amount holds, or out of range: the exact digits.
    return QVariant(text);
}

void OdbcResultReader::check(SQLRETURN rc)
{
    m_diagnostics.check(rc, SQL_HANDLE_STMT, m_statement, m_errors);
}

} // namespace ado::odbc
