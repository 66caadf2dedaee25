/*
 * Turns variants into ODBC input parameters. The constructor converts the values into slots, which
 * hold the raw bytes, their length and the C and SQL types; bind then passes the slots to the
 * driver by address. Because the driver reads those addresses at execution, m_slots must not grow,
 * shrink or be reassigned between bind and the end of the execution. Nulls get their type as late
 * as bind, since the driver can describe a marker only once it has the statement.
 */
#include "platform/ado/odbc/odbcparameters.h"

#include "platform/ado/odbc/odbcdiagnostics.h"
#include "platform/ado/valuekind.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <sqlext.h>
#include <sqlucode.h>

namespace ado::odbc {

namespace {

constexpr qsizetype kLongText = 4000;     // longer texts go as long values
constexpr qsizetype kLongBinary = 8000;

template<typename T>
QByteArray bytesOf(const T &value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof(T));
}

SQL_TIMESTAMP_STRUCT stampOf(const QDate &date, const QTime &time)
{
    SQL_TIMESTAMP_STRUCT stamp = {};
    stamp.year = SQLSMALLINT(date.year());
    stamp.month = SQLUSMALLINT(date.month());
    stamp.day = SQLUSMALLINT(date.day());
    stamp.hour = SQLUSMALLINT(time.hour());
    stamp.minute = SQLUSMALLINT(time.minute());
    stamp.second = SQLUSMALLINT(time.second());
    // ODBC counts the fraction in nanoseconds, so 250 ms becomes 250,000,000.
    stamp.fraction = SQLUINTEGER(time.msec()) * 1000000;
    return stamp;
}

} // namespace

OdbcParameters::OdbcParameters(const QVariantList &values)
{
    m_slots.reserve(size_t(values.size()));
    for (const QVariant &value : values)
        m_slots.push_back(slotFor(value));
}

void OdbcParameters::bind(SQLHSTMT statement, const OdbcDiagnostics &diagnostics,
                          QList<Error> *errors)
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot &slot = m_slots[i];
        // ODBC numbers markers from 1, the slots from 0.
        const auto number = SQLUSMALLINT(i + 1);
        if (slot.isNull)
            describeNull(statement, number, &slot);
        // For a Null the data pointer is null and the indicator, SQL_NULL_DATA, tells the driver
        // that there is no value to read.
        const SQLRETURN rc = SQLBindParameter(
            statement, number, SQL_PARAM_INPUT, slot.cType, slot.sqlType, slot.columnSize,
            slot.digits, slot.isNull ? nullptr : slot.buffer.data(), slot.buffer.size(),
            &slot.indicator);
        diagnostics.check(rc, SQL_HANDLE_STMT, statement, errors);
    }
}

OdbcParameters::Slot OdbcParameters::slotFor(const QVariant &value)
{
    Slot slot;
    switch (valueKind(value)) {
    case ValueKind::Null:
        slot.isNull = true;
        slot.indicator = SQL_NULL_DATA;
        // Leaves before the last lines, where the indicator would become the empty buffer's size,
        // 0, and the Null would turn into an empty value.
        return slot;
    case ValueKind::Currency:
        // An amount travels as its decimal digits, so it does not pass through a double and pick
        // up rounding.
        slot.buffer = value.value<text::Currency>().toString().toLatin1();
        slot.cType = SQL_C_CHAR;
        slot.sqlType = SQL_DECIMAL;
        slot.columnSize = 19;
        slot.digits = text::Currency::Decimals;
        break;
    case ValueKind::Boolean:
        slot.buffer = bytesOf<unsigned char>(value.toBool() ? 1 : 0);
        slot.cType = SQL_C_BIT;
        slot.sqlType = SQL_BIT;
        break;
    case ValueKind::Integer:
        slot.buffer = bytesOf<SQLINTEGER>(SQLINTEGER(value.toInt()));
        slot.cType = SQL_C_SLONG;
        slot.sqlType = SQL_INTEGER;
        slot.columnSize = 10;
        break;
    case ValueKind::BigInteger:
        slot.buffer = bytesOf<SQLBIGINT>(SQLBIGINT(value.toLongLong()));
        slot.cType = SQL_C_SBIGINT;
        slot.sqlType = SQL_BIGINT;
        slot.columnSize = 19;
        break;
    case ValueKind::Real:
        slot.buffer = bytesOf<double>(value.toDouble());
        slot.cType = SQL_C_DOUBLE;
        slot.sqlType = SQL_DOUBLE;
        slot.columnSize = 15;
        break;
    case ValueKind::DateTime:
    case ValueKind::Date: {
        const QDateTime stamp = value.typeId() == QMetaType::QDate
                                    ? QDateTime(value.toDate(), QTime(0, 0))
                                    : value.toDateTime();
        slot.buffer = bytesOf(stampOf(stamp.date(), stamp.time()));
        slot.cType = SQL_C_TYPE_TIMESTAMP;
        slot.sqlType = SQL_TYPE_TIMESTAMP;
        // Whole seconds travel as "yyyy-mm-dd hh:mm:ss", as the embedded engine stores them.
        slot.digits = stamp.time().msec() ? 3 : 0;
        // The size counts characters: 19 up to the seconds, and 4 more for the point and three
        // digits of milliseconds.
        slot.columnSize = slot.digits ? 23 : 19;
        break;
    }
    case ValueKind::Time: {
        const QTime time = value.toTime();
        SQL_TIME_STRUCT part = {SQLUSMALLINT(time.hour()), SQLUSMALLINT(time.minute()),
                                SQLUSMALLINT(time.second())};
        slot.buffer = bytesOf(part);
        slot.cType = SQL_C_TYPE_TIME;
        slot.sqlType = SQL_TYPE_TIME;
        slot.columnSize = 8;
        break;
    }
    case ValueKind::Bytes: {
        slot.buffer = value.toByteArray();
        slot.cType = SQL_C_BINARY;
        slot.sqlType = slot.buffer.size() > kLongBinary ? SQL_LONGVARBINARY : SQL_VARBINARY;
        // An empty value still declares a size of 1, as a column size of 0 is refused by some
        // drivers; the indicator carries the real length, 0.
        slot.columnSize = SQLULEN(qMax<qsizetype>(1, slot.buffer.size()));
        break;
    }
    case ValueKind::Text: {
        const QString text = value.toString();
        // Copies the UTF-16 units, because the local string is gone before the driver reads them.
        // For "abc" the buffer and the indicator hold 6 bytes, while the column size is 3
        // characters.
        slot.buffer = QByteArray(reinterpret_cast<const char *>(text.utf16()),
                                 text.size() * 2);
        slot.cType = SQL_C_WCHAR;
        slot.sqlType = text.size() > kLongText ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        slot.columnSize = SQLULEN(qMax<qsizetype>(1, text.size()));
        break;
    }
    }
    slot.indicator = slot.buffer.size();
    return slot;
}

// A Null takes the marker's own type where the driver can tell it (SQL Server refuses a text
// Null for a binary column); otherwise it goes as a text.
void OdbcParameters::describeNull(SQLHSTMT statement, SQLUSMALLINT number, Slot *slot)
{
    SQLSMALLINT sqlType = 0;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    SQLSMALLINT nullable = 0;
    // A failure here is no error: the slot keeps its defaults, a VARCHAR of size 1, and nothing
    // goes to the error list.
    if (SQL_SUCCEEDED(SQLDescribeParam(statement, number, &sqlType, &size, &digits, &nullable))
        && sqlType != 0) {
        slot->sqlType = sqlType;
        slot->columnSize = qMax<SQLULEN>(1, size);
        slot->digits = digits;
        slot->cType = SQL_C_DEFAULT;
    }
}

} // namespace ado::odbc
