#include "platform/ado/sqlite/sqlitevalues.h"

#include "platform/ado/valuekind.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace ado::sqlite {

namespace {

void put2(char16_t *p, int v)
{
    p[0] = char16_t(u'0' + v / 10);
    p[1] = char16_t(u'0' + v % 10);
}

int digits(QStringView s, int from, int count, bool *ok)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        v = v * 10 + (c - u'0');
    }
    return v;
}

} // namespace

QDateTime toDateTimeTicks(const QDateTime &exact)
{
    // DATETIME keeps three-hundredths of a second: .001 is .000, .002 is .003, .005 is .007.
    const int ms = exact.time().isValid() ? exact.time().msec() : 0;
    if (ms == 0)
        return exact;
    const int ticks = int(std::llround(ms * 0.3));
    const int rounded = int(std::llround(ticks / 0.3));
    return exact.addMSecs(rounded - ms);
}

QString isoText(const QDateTime &exact)
{
    const QDateTime value = toDateTimeTicks(exact);
    const QDate d = value.date();
    const QTime t = value.time();
    const int msec = t.isValid() ? t.msec() : 0;
    QString s(msec ? 23 : 19, Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(s.data());
    const int y = d.year();
    put2(p, (y / 100) % 100);
    put2(p + 2, y % 100);
    p[4] = u'-';
    put2(p + 5, d.month());
    p[7] = u'-';
    put2(p + 8, d.day());
    p[10] = u' ';
    put2(p + 11, t.isValid() ? t.hour() : 0);
    p[13] = u':';
    put2(p + 14, t.isValid() ? t.minute() : 0);
    p[16] = u':';
    put2(p + 17, t.isValid() ? t.second() : 0);
    if (msec) {
        p[19] = u'.';
        p[20] = char16_t(u'0' + msec / 100);
        put2(p + 21, msec % 100);
    }
    return s;
}

QString isoText(const QDate &value)
{
    return isoText(QDateTime(value, QTime(0, 0)));
}

bool parseIsoDateTime(QStringView s, QDateTime *out)
{
    const qsizetype n = s.size();
    if (n < 10 || s[4] != u'-' || s[7] != u'-')
        return false;
    bool ok = true;
    const int y = digits(s, 0, 4, &ok);
    const int mo = digits(s, 5, 2, &ok);
    const int d = digits(s, 8, 2, &ok);
    if (!ok)
        return false;
    int h = 0, mi = 0, sec = 0, ms = 0;
    if (n > 10) {
        if ((s[10] != u' ' && s[10] != u'T') || n < 16 || s[13] != u':')
            return false;
        h = digits(s, 11, 2, &ok);
        mi = digits(s, 14, 2, &ok);
        if (n > 16) {
            if (n < 19 || s[16] != u':')
                return false;
            sec = digits(s, 17, 2, &ok);
            if (n > 19) {
                if (s[19] != u'.' || n < 21 || n > 23)
                    return false;
                ms = digits(s, 20, int(n - 20), &ok);
                for (qsizetype i = n; i < 23; ++i)
                    ms *= 10;
            }
        }
        if (!ok)
            return false;
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid())
        return false;
    *out = QDateTime(date, time);
    return true;
}

bool isStoredDateTime(QStringView s)
{
    if (s.size() != 19 && s.size() != 23)
        return false;
    static constexpr char shape[] = "dddd-dd-dd dd:dd:dd.ddd";
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (shape[i] == 'd' ? (c < u'0' || c > u'9') : c != char16_t(shape[i]))
            return false;
    }
    return true;
}

bool amountOf(double value, text::Currency *out)
{
    // Below 2^53 / 10^4 no two amounts share a double: when n / 10^4 reads back as the value,
    // n is what rounding its shortest text gives. The rest takes the long way.
    if (std::fabs(value) < 9e11) {
        const qint64 raw = std::llround(value * double(text::Currency::Scale));
        if (double(raw) / double(text::Currency::Scale) == value) {
            *out = text::Currency::fromRaw(raw);
            return true;
        }
    }
    bool ok = false;
    *out = text::Currency::fromDouble(value, &ok);
    return ok;
}

bool amountOf(qint64 value, text::Currency *out)
{
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / text::Currency::Scale;
    if (value > limit || value < -limit)
        return false;
    *out = text::Currency::fromRaw(value * text::Currency::Scale);
    return true;
}

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    switch (valueKind(value)) {
    case ValueKind::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case ValueKind::Currency: {
        const text::Currency amount = value.value<text::Currency>();
        text::Currency back;
        if (amountOf(amount.toDouble(), &back) && back == amount) {
            sqlite3_bind_double(stmt, index, amount.toDouble());
        } else {
            // as the decimal functions keep such amounts: no affinity rounds a BLOB
            const QByteArray text = amount.toString().toLatin1();
            sqlite3_bind_blob(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        break;
    }
    case ValueKind::Boolean:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        break;
    // One integer storage class, whatever the width.
    case ValueKind::Integer:
    case ValueKind::BigInteger:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        break;
    case ValueKind::Real:
        sqlite3_bind_double(stmt, index, value.toDouble());
        break;
    case ValueKind::Bytes: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                            SQLITE_TRANSIENT);
        break;
    }
    case ValueKind::Date: {
        const QString text = isoText(value.toDate());
        sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    case ValueKind::DateTime: {
        const QString text = isoText(value.toDateTime());
        sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    case ValueKind::Time: {
        const QString text = value.toTime().toString(QStringLiteral("HH:mm:ss"));
        sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    case ValueKind::Text: {
        const QString text = value.toString();
        sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    }
}

QStringView textOf(sqlite3_value *value)
{
    const void *data = sqlite3_value_text16(value);
    if (!data)
        return QStringView();
    const int bytes = sqlite3_value_bytes16(value);
    return QStringView(static_cast<const char16_t *>(data), bytes / 2);
}

QVariant variantOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: return QVariant(textOf(v).toString());
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)),
                                   sqlite3_value_bytes(v)));
    default: return QVariant();
    }
}

} // namespace ado::sqlite
