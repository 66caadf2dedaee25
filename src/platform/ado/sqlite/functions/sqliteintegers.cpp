#include "platform/ado/sqlite/functions/sqliteintegers.h"

#include "platform/ado/sqlite/functions/aggregatecontext.h"
#include "platform/ado/sqlite/functions/functionerror.h"
#include "platform/ado/sqlite/functions/sqlitedecimal.h"
#include "platform/ado/sqlite/sqlitevalues.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace ado::sqlite {

namespace {

struct WholeType
{
    const char *name;
    qint64 low;
    qint64 high;
};

// The type named by kq_whole's second argument: "INT", "BIGINT", "SMALLINT" or "TINYINT".
WholeType wholeType(sqlite3_value *name)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(name));
    if (text && std::strcmp(text, "BIGINT") == 0)
        return {"bigint", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()};
    if (text && std::strcmp(text, "SMALLINT") == 0)
        return {"smallint", -32768, 32767};
    if (text && std::strcmp(text, "TINYINT") == 0)
        return {"tinyint", 0, 255};
    return {"int", -2147483648LL, 2147483647LL};
}

void resultError(sqlite3_context *ctx, int native, const QString &text)
{
    const QByteArray message = functionError(native, text).toUtf8();
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

void resultOverflow(sqlite3_context *ctx, const WholeType &type, const QString &value)
{
    if (type.high <= 32767) {
        return resultError(ctx, 220, QStringLiteral("Arithmetic overflow error for data type "
                                                    "%1, value = %2.")
                                         .arg(QLatin1String(type.name), value));
    }
    resultError(ctx, 8115, QStringLiteral("Arithmetic overflow error converting expression to "
                                          "data type %1.").arg(QLatin1String(type.name)));
}

void fnWhole(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const WholeType type = wholeType(argv[1]);
        const qint64 n = sqlite3_value_int64(v);
        if (n < type.low || n > type.high)
            return resultOverflow(ctx, type, QString::number(n));
        return sqlite3_result_value(ctx, v);
    }
    case SQLITE_FLOAT: {
        // also what SQLite makes of a 64-bit sum that overflows
        const WholeType type = wholeType(argv[1]);
        const double d = std::trunc(sqlite3_value_double(v));
        if (!(d >= double(type.low) && d <= double(type.high)) || std::fabs(d) >= 9.2e18)
            return resultOverflow(ctx, type, QString::number(sqlite3_value_double(v), 'g', 15));
        // a decimal or float going into an integer loses its fraction: 12.7 is 12
        return sqlite3_result_int64(ctx, qint64(d));
    }
    case SQLITE_BLOB: {
        // a decimal kept as its text (past a double's digits), cut to its whole part
        Decimal d;
        if (!decimalOf(v, &d))
            return sqlite3_result_value(ctx, v);
        for (; d.scale > 0; --d.scale)
            d.units /= 10;
        const WholeType type = wholeType(argv[1]);
        if (d.units < type.low || d.units > type.high)
            return resultOverflow(ctx, type, decimalText(d));
        return sqlite3_result_int64(ctx, qint64(d.units));
    }
    case SQLITE_TEXT: {
        const WholeType type = wholeType(argv[1]);
        const QString text = textOf(v).toString();
        const QString t = text.trimmed();
        bool ok = t.isEmpty();
        const qint64 n = ok ? 0 : t.toLongLong(&ok);
        Decimal whole;
        if (!ok && parseDecimal(t, &whole) && whole.scale == 0)
            return resultOverflow(ctx, type, t);  // a number past 64 bits
        if (!ok) {
            return resultError(ctx, 245, QStringLiteral("Conversion failed when converting the "
                                                        "varchar value '%1' to data type %2.")
                                             .arg(text, QLatin1String(type.name)));
        }
        if (n < type.low || n > type.high)
            return resultOverflow(ctx, type, t);
        return sqlite3_result_int64(ctx, n);
    }
    default:
        return sqlite3_result_value(ctx, v);
    }
}

void fnDivisor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    bool zero = false;
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        zero = sqlite3_value_int64(v) == 0;
        break;
    case SQLITE_FLOAT:
        zero = sqlite3_value_double(v) == 0;
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        Decimal d;
        zero = decimalOf(v, &d) && d.units == 0;
        break;
    }
    default:
        break;
    }
    if (zero)
        return resultError(ctx, 8134, QStringLiteral("Divide by zero error encountered."));
    sqlite3_result_value(ctx, v);
}

// kq_top(n): the count of a TOP, refused when negative.
void fnTop(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_value *v = argv[0];
    const int type = sqlite3_value_type(v);
    if ((type == SQLITE_INTEGER && sqlite3_value_int64(v) < 0)
        || (type == SQLITE_FLOAT && sqlite3_value_double(v) < 0))
        return resultError(ctx, 1014, QStringLiteral("A TOP or FETCH clause contains an invalid "
                                                     "value."));
    sqlite3_result_value(ctx, v);
}

struct Average
{
    __int128 sum = 0;
    qint64 count = 0;
};

void averageStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *a = aggregateState<Average>(ctx, true);
    if (!a)
        return sqlite3_result_error_nomem(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    a->sum += sqlite3_value_int64(argv[0]);
    ++a->count;
}

void averageFinal(sqlite3_context *ctx)
{
    auto *a = aggregateState<Average>(ctx, false);
    if (!a || a->count == 0)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, qint64(a->sum / a->count));
}

} // namespace

void registerIntegerFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "kq_whole", 2, flags, nullptr, fnWhole, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "kq_divisor", 1, flags, nullptr, fnDivisor, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "kq_top", 1, flags, nullptr, fnTop, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "kq_iavg", 1, flags, nullptr, nullptr, averageStep,
                               averageFinal, nullptr);
}

} // namespace ado::sqlite
