#include "platform/ado/sqlite/functions/sqlitedecimal.h"

#include "platform/ado/sqlite/functions/aggregatecontext.h"
#include "platform/ado/sqlite/functions/functionerror.h"
#include "platform/ado/sqlite/sqlitevalues.h"

#include <QLocale>

#include <sqlite3.h>

#include <cmath>

namespace ado::sqlite {

namespace {

constexpr int maxScale = 18;

__int128 power10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

constexpr double doublePowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

Decimal aligned(const Decimal &d, int scale)
{
    Decimal out = d;
    if (scale > d.scale) {
        out.units = d.units * power10(scale - d.scale);
        out.scale = scale;
    }
    return out;
}

// Trailing zeros of the fraction go: the stored form is the shortest.
Decimal normalised(Decimal d)
{
    while (d.scale > 0 && d.units % 10 == 0) {
        d.units /= 10;
        --d.scale;
    }
    return d;
}

void resultConversionError(sqlite3_context *ctx)
{
    const QByteArray message = functionError(8114, QStringLiteral("Error converting data type "
                                                                  "varchar to numeric."))
                                   .toUtf8();
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

void resultOverflow(sqlite3_context *ctx)
{
    const QByteArray message = functionError(8115, QStringLiteral("Arithmetic overflow error "
                                                                  "converting expression to "
                                                                  "data type numeric."))
                                   .toUtf8();
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

void resultDivideByZero(sqlite3_context *ctx)
{
    const QByteArray message = functionError(8134, QStringLiteral("Divide by zero error "
                                                                  "encountered."))
                                   .toUtf8();
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

bool twoDecimals(sqlite3_context *ctx, sqlite3_value **argv, Decimal *a, Decimal *b)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return false;
    }
    if (!decimalOf(argv[0], a) || !decimalOf(argv[1], b)) {
        resultConversionError(ctx);
        return false;
    }
    return true;
}

constexpr __int128 limit = __int128(1) << 120;

bool fits(const Decimal &d)
{
    return d.units < limit && d.units > -limit;
}

void fnAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Decimal a, b;
    if (!twoDecimals(ctx, argv, &a, &b))
        return;
    const int scale = qMax(a.scale, b.scale);
    const bool subtract = sqlite3_user_data(ctx) != nullptr;
    Decimal out{aligned(a, scale).units + (subtract ? -1 : 1) * aligned(b, scale).units, scale};
    resultDecimal(ctx, out);
}

// The scale the type pass gives a decimal result (kq_dmul's and kq_ddiv's third argument).
int resultScale(int argc, sqlite3_value **argv, int otherwise)
{
    return argc > 2 ? qBound(0, sqlite3_value_int(argv[2]), 38) : otherwise;
}

void fnMultiply(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Decimal a, b;
    if (!twoDecimals(ctx, argv, &a, &b))
        return;
    Decimal out{a.units * b.units, a.scale + b.scale};
    if (!fits(out))
        return resultOverflow(ctx);
    resultDecimal(ctx, rounded(normalised(out), resultScale(argc, argv, maxScale)));
}

void fnDivide(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    Decimal a, b;
    if (!twoDecimals(ctx, argv, &a, &b))
        return;
    if (b.units == 0)
        return resultDivideByZero(ctx);
    // A decimal quotient is cut to its type's scale, as SQL Server cuts it (2 / 3.0 is
    // 0.666666); money's to twelve places (one more, rounded), read back to its four.
    const bool cut = argc > 2;
    const int places = resultScale(argc, argv, 12);
    const int wanted = cut ? places : places + 1;
    const int shift = wanted + b.scale - a.scale;
    if (shift > 0 && digitCount(Decimal{a.units, 0}) + shift > 36)
        return resultOverflow(ctx);
    const __int128 scaled = shift > 0 ? a.units * power10(shift) : a.units;
    Decimal q{shift >= 0 ? scaled / b.units : scaled / b.units / power10(-shift), wanted};
    resultDecimal(ctx, cut ? q : rounded(normalised(q), places));
}

// a % b of decimals: the remainder keeps the dividend's sign, as SQL Server's does.
void fnModulo(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    Decimal a, b;
    if (!twoDecimals(ctx, argv, &a, &b))
        return;
    if (b.units == 0)
        return resultDivideByZero(ctx);
    const int scale = qMax(a.scale, b.scale);
    resultDecimal(ctx, Decimal{aligned(a, scale).units % aligned(b, scale).units, scale});
}

struct Sum
{
    __int128 units = 0;
    int scale = 4;
    qint64 count = 0;
    bool bad = false;
    int places = -1;  // of an average, when the statement's type tells them
};

void sumStep(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *sum = aggregateState<Sum>(ctx, true);
    if (!sum)
        return sqlite3_result_error_nomem(ctx);
    if (sum->count == 0 && sum->units == 0 && !sum->bad) {
        sum->scale = 4;
        // kq_avg(x, s): the average of a decimal(p, s) has s places, whatever its values hold
        sum->places = argc > 1 ? qBound(0, sqlite3_value_int(argv[1]), 38) : -1;
    }
    sqlite3_value *v = argv[0];
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return;
    ++sum->count;
    if (type == SQLITE_FLOAT && sum->scale == 4) {
        // The common case: an amount of at most four places.
        const double d = sqlite3_value_double(v);
        const double m = std::nearbyint(d * 1e4);
        if (std::fabs(m) < 9e15 && m / 1e4 == d) {
            sum->units += __int128(qint64(m));
            return;
        }
    }
    Decimal value;
    if (!decimalOf(v, &value)) {
        sum->bad = true;
        return;
    }
    if (value.scale > sum->scale) {
        sum->units *= power10(value.scale - sum->scale);
        sum->scale = value.scale;
    }
    sum->units += aligned(value, sum->scale).units;
}

void sumFinal(sqlite3_context *ctx)
{
    auto *sum = aggregateState<Sum>(ctx, false);
    if (!sum || sum->count == 0)
        return sqlite3_result_null(ctx);
    if (sum->bad)
        return resultConversionError(ctx);
    const bool average = sqlite3_user_data(ctx) != nullptr;
    Decimal total{sum->units, sum->scale};
    if (!average)
        return resultDecimal(ctx, normalised(total));
    const int places = sum->places >= 0             ? sum->places
                       : qMax(sum->scale, 4) == 4 ? 4
                                                   : qMax(6, sum->scale);
    const Decimal wide = aligned(total, places + 1);
    const Decimal q{wide.units / sum->count, places + 1};
    resultDecimal(ctx, rounded(q, places));
}

} // namespace

bool parseDecimal(QStringView text, Decimal *out)
{
    QStringView t = text.trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        negative = t[0] == u'-';
        t = t.sliced(1);
    }
    __int128 units = 0;
    int scale = 0;
    int digits = 0;
    bool point = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
        } else if (c.isDigit()) {
            if (digits >= 36)
                return false;
            units = units * 10 + (c.unicode() - u'0');
            if (units != 0 || point)
                ++digits;
            if (point)
                ++scale;
        } else if ((c == u'e' || c == u'E') && digits + scale > 0) {
            // an exponent moves the point: 1.5e3 is 1500, 25e-2 is 0.25
            bool ok = false;
            const int exponent = t.sliced(i + 1).toInt(&ok);
            if (!ok || exponent > 38 || exponent < -38)
                return false;
            scale -= exponent;
            for (; scale < 0; ++scale) {
                if (++digits > 38)
                    return false;
                units *= 10;
            }
            break;
        } else {
            return false;
        }
    }
    if (t.isEmpty() || (point && t.size() == 1))
        return false;
    out->units = negative ? -units : units;
    out->scale = scale;
    return true;
}

bool decimalOf(double v, Decimal *out)
{
    if (!std::isfinite(v))
        return false;
    for (int scale = 0; scale <= 15; ++scale) {
        const double m = std::nearbyint(v * doublePowers[scale]);
        if (std::fabs(m) >= 9e15)
            break;
        if (m / doublePowers[scale] == v) {
            out->units = __int128(qint64(m));
            out->scale = scale;
            return true;
        }
    }
    // the shortest text that reads back as the same double (an exponent for large ones)
    return parseDecimal(QString::number(v, 'g', QLocale::FloatingPointShortest), out);
}

bool decimalOf(sqlite3_value *value, Decimal *out)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        out->units = sqlite3_value_int64(value);
        out->scale = 0;
        return true;
    case SQLITE_FLOAT:
        return decimalOf(sqlite3_value_double(value), out);
    case SQLITE_TEXT:
        return parseDecimal(textOf(value), out);
    case SQLITE_BLOB:
        return parseDecimal(QString::fromLatin1(static_cast<const char *>(sqlite3_value_blob(value)),
                                                sqlite3_value_bytes(value)),
                            out);
    default:
        return false;
    }
}

Decimal rounded(const Decimal &d, int scale)
{
    if (d.scale <= scale)
        return d;
    const __int128 p = power10(d.scale - scale);
    __int128 q = d.units / p;
    const __int128 r = d.units % p;
    if (r * 2 >= p)
        ++q;
    else if (r * 2 <= -p)
        --q;
    return Decimal{q, scale};
}

int digitCount(const Decimal &d)
{
    __int128 u = d.units < 0 ? -d.units : d.units;
    int n = 0;
    while (u > 0) {
        u /= 10;
        ++n;
    }
    return qMax(n, d.scale);
}

QString decimalText(const Decimal &d, int minimumPlaces)
{
    const Decimal a = aligned(d, minimumPlaces);
    __int128 u = a.units < 0 ? -a.units : a.units;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(u % 10)));
        u /= 10;
    } while (u > 0);
    while (digits.size() <= a.scale)
        digits.prepend(u'0');
    if (a.scale > 0)
        digits.insert(digits.size() - a.scale, u'.');
    if (a.units < 0)
        digits.prepend(u'-');
    return digits;
}

void resultDecimal(sqlite3_context *ctx, const Decimal &d)
{
    const Decimal n = normalised(d);
    if (n.scale == 0 && n.units <= std::numeric_limits<qint64>::max()
        && n.units >= std::numeric_limits<qint64>::min()) {
        return sqlite3_result_int64(ctx, qint64(n.units));
    }
    if (digitCount(n) <= 15 && n.scale <= 15) {
        // correctly rounded: the double nearest the decimal
        return sqlite3_result_double(ctx, double(qint64(n.units)) / doublePowers[n.scale]);
    }
    // Past a double's 15 digits the decimal's text is kept as a BLOB: a column's numeric
    // affinity would turn a text into the nearest double.
    const QByteArray text = decimalText(n).toLatin1();
    sqlite3_result_blob(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// kq_num(amount): an amount kept as text (past a double's digits) as the nearest double, so
// that SQL compares it with numbers; any other value as it is.
void fnNumber(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    Decimal d;
    if ((type == SQLITE_BLOB || type == SQLITE_TEXT) && decimalOf(argv[0], &d))
        return sqlite3_result_double(ctx, decimalText(d).toDouble());
    sqlite3_result_value(ctx, argv[0]);
}

void registerDecimalFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "kq_dadd", 2, flags, nullptr, fnAdd, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "kq_dsub", 2, flags, reinterpret_cast<void *>(1), fnAdd,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "kq_dmod", 2, flags, nullptr, fnModulo, nullptr, nullptr,
                               nullptr);
    for (int arguments : {2, 3}) {
        sqlite3_create_function_v2(db, "kq_dmul", arguments, flags, nullptr, fnMultiply,
                                   nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(db, "kq_ddiv", arguments, flags, nullptr, fnDivide, nullptr,
                                   nullptr, nullptr);
    }
    sqlite3_create_function_v2(db, "kq_sum", 1, flags, nullptr, nullptr, sumStep, sumFinal,
                               nullptr);
    for (int arguments : {1, 2}) {
        sqlite3_create_function_v2(db, "kq_avg", arguments, flags, reinterpret_cast<void *>(1),
                                   nullptr, sumStep, sumFinal, nullptr);
    }
    sqlite3_create_function_v2(db, "kq_num", 1, flags, nullptr, fnNumber, nullptr, nullptr,
                               nullptr);
}

} // namespace ado::sqlite
