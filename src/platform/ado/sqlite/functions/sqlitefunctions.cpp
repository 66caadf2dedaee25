#include "platform/ado/sqlite/functions/sqlitefunctions.h"

#include "platform/ado/functionregistry.h"
#include "platform/ado/sqlite/rewrite/sqltype.h"

#include "platform/ado/sqlite/functions/functionerror.h"
#include "platform/ado/sqlite/functions/sqlitecollation.h"
#include "platform/ado/sqlite/functions/sqliteconvert.h"
#include "platform/ado/sqlite/functions/sqlitedates.h"
#include "platform/ado/sqlite/functions/sqlitedecimal.h"
#include "platform/ado/sqlite/functions/sqliteintegers.h"
#include "platform/ado/sqlite/functions/sqlitequickconvert.h"
#include "platform/ado/sqlite/sqlitevalues.h"

#include <QDateTime>
#include <QHash>

#include <sqlite3.h>

#include <cmath>

namespace ado::sqlite {

namespace {

using Args = sqlite3_value **;

bool anyNull(int argc, Args argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    }
    return false;
}

void resultText(sqlite3_context *ctx, const QString &text)
{
    sqlite3_result_text16(ctx, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, int native, const QString &text)
{
    const QByteArray message = functionError(native, text).toUtf8();
    sqlite3_result_error(ctx, message.constData(), int(message.size()));
}

void resultVariant(sqlite3_context *ctx, const QVariant &v)
{
    if (v.isNull()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong: sqlite3_result_int64(ctx, v.toLongLong()); break;
    case QMetaType::Double: sqlite3_result_double(ctx, v.toDouble()); break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        sqlite3_result_blob(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: resultText(ctx, v.toString()); break;
    }
}

// A date argument: stored ISO text (or what CONVERT would read).
bool dateArg(sqlite3_context *ctx, sqlite3_value *v, QDateTime *out)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const QStringView text = textOf(v);
        if (parseIsoDateTime(text, out) || parseDateStyle(text.toString(), -1, out))
            return true;
    }
    resultError(ctx, 241, QStringLiteral("Conversion failed when converting date and/or time "
                                         "from character string."));
    return false;
}

qsizetype findFolded(QStringView hay, QStringView needle, qsizetype from)
{
    for (qsizetype i = from; i + needle.size() <= hay.size(); ++i) {
        qsizetype j = 0;
        while (j < needle.size()
               && foldCase(hay[i + j].unicode()) == foldCase(needle[j].unicode()))
            ++j;
        if (j == needle.size())
            return i;
    }
    return -1;
}

void fnGetDate(sqlite3_context *ctx, int, Args)
{
    resultText(ctx, isoText(QDateTime::currentDateTime()));
}

// ISNULL(value, replacement[, 'TYPE']): the replacement converted to the value's type when
// the type pass names it, as SQL Server gives ISNULL the type of its first argument.
void fnIsNull(sqlite3_context *ctx, int argc, Args argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL || argc < 3
        || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1]
                                                                                   : argv[0]);
    QString error;
    int native = 0;
    const QVariant out = convertValue(textOf(argv[2]).toString(), variantOf(argv[1]), -1, &error,
                                      &native);
    if (!error.isEmpty())
        return resultError(ctx, native, error);
    resultVariant(ctx, out);
}

void fnLen(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QStringView text = textOf(argv[0]);
    qsizetype n = text.size();
    while (n > 0 && text[n - 1] == u' ')
        --n;
    sqlite3_result_int64(ctx, n);
}

void fnCharIndex(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString needle = textOf(argv[0]).toString();
    const QStringView hay = textOf(argv[1]);
    qint64 start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1)
        start = 1;
    if (needle.isEmpty())
        return sqlite3_result_int(ctx, 0);
    const qsizetype at = findFolded(hay, needle, qsizetype(start - 1));
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

void fnSpace(sqlite3_context *ctx, int argc, Args argv)
{
    const qint64 n = sqlite3_value_int64(argv[0]);
    if (anyNull(argc, argv) || n < 0)
        return sqlite3_result_null(ctx);
    resultText(ctx, QString(qsizetype(n), u' '));
}

void fnReplicate(sqlite3_context *ctx, int argc, Args argv)
{
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (anyNull(argc, argv) || n < 0)
        return sqlite3_result_null(ctx);
    resultText(ctx, textOf(argv[0]).toString().repeated(qsizetype(n)));
}

void fnDatePart(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QDateTime date;
    if (!dateArg(ctx, argv[0], &date))
        return;
    const auto which = reinterpret_cast<quintptr>(sqlite3_user_data(ctx));
    const QDate d = date.date();
    sqlite3_result_int(ctx, which == 0 ? d.year() : which == 1 ? d.month() : d.day());
}

void fnUpper(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const bool upper = sqlite3_user_data(ctx) != nullptr;
    // One character for one, as SQL Server maps case: 'ß' stays 'ß' (QString::toUpper would
    // write "SS"), and the length of the text never changes.
    QString text = textOf(argv[0]).toString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            const char32_t mapped = upper ? QChar::toUpper(code) : QChar::toLower(code);
            if (QChar::requiresSurrogates(mapped)) {
                text[i] = QChar(QChar::highSurrogate(mapped));
                text[i + 1] = QChar(QChar::lowSurrogate(mapped));
            }
            ++i;
        } else {
            const char32_t mapped = upper ? QChar::toUpper(c.unicode()) : QChar::toLower(c.unicode());
            if (!QChar::requiresSurrogates(mapped))
                text[i] = QChar(char16_t(mapped));
        }
    }
    resultText(ctx, text);
}

void fnSubstring(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 length = sqlite3_value_int64(argv[2]);
    if (length < 0) {
        return resultError(ctx, 537, QStringLiteral("Invalid length parameter passed to the "
                                                    "LEFT or SUBSTRING function."));
    }
    const QStringView text = textOf(argv[0]);
    // Positions start..start+length-1, cut to the text: a start below 1 eats into the length.
    const qint64 from = qMax<qint64>(start, 1);
    const qint64 to = qMin<qint64>(start + length, text.size() + 1);
    resultText(ctx, to > from ? text.mid(from - 1, to - from).toString() : QStringLiteral(""));
}

void fnReplace(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString text = textOf(argv[0]).toString();
    const QString find = textOf(argv[1]).toString();
    const QString with = textOf(argv[2]).toString();
    if (find.isEmpty())
        return resultText(ctx, text);
    QString out;
    qsizetype from = 0;
    for (qsizetype at; (at = findFolded(text, find, from)) >= 0; from = at + find.size())
        out += QStringView(text).mid(from, at - from) + with;
    out += QStringView(text).mid(from);
    resultText(ctx, out);
}

// DATEADD(part, number, date[, 'TYPE']): the result keeps the date's type (DATETIME unless
// named), and leaving that type's range is SQL Server's overflow 517.
void fnDateAdd(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(3, argv))
        return sqlite3_result_null(ctx);
    QDateTime date, out;
    if (!dateArg(ctx, argv[2], &date))
        return;
    const QString part = textOf(argv[0]).toString();
    const double number = std::trunc(sqlite3_value_double(argv[1]));
    if (std::fabs(number) > 2147483647.0) {
        return resultError(ctx, 8115, QStringLiteral("Arithmetic overflow error converting "
                                                     "expression to data type int."));
    }
    const QString type = argc > 3 ? textOf(argv[3]).toString() : QStringLiteral("DATETIME");
    if (belowMillisecond(part)) {
        return resultError(ctx, 9810, QStringLiteral("The datepart %1 is not supported by date "
                                                     "function dateadd for data type %2.")
                                          .arg(part.toLower(), type.toLower()));
    }
    if (!dateAdd(part, qint64(number), date, &out))
        return resultError(ctx, 155, QStringLiteral("'%1' is not a recognized dateadd option.")
                                         .arg(part));
    if (!inDateRange(out, type)) {
        return resultError(ctx, 517, QStringLiteral("Adding a value to a '%1' column caused an "
                                                    "overflow.").arg(type.toLower()));
    }
    resultText(ctx, isoText(type == u"SMALLDATETIME" ? toMinute(out) : out));
}

void fnDateDiff(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QDateTime a, b;
    if (!dateArg(ctx, argv[1], &a) || !dateArg(ctx, argv[2], &b))
        return;
    const QString part = textOf(argv[0]).toString();
    qint64 out = 0;
    if (!dateDiff(part, a, b, &out))
        return resultError(ctx, 155, QStringLiteral("'%1' is not a recognized datediff option.")
                                         .arg(part));
    if (out > 2147483647LL || out < -2147483648LL) {
        return resultError(ctx, 535, QStringLiteral("The datediff function resulted in an "
                                                    "overflow. The number of dateparts "
                                                    "separating two date/time instances is too "
                                                    "large. Try to use datediff with a less "
                                                    "precise datepart."));
    }
    sqlite3_result_int64(ctx, out);
}

void fnDatePartName(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QDateTime date;
    if (!dateArg(ctx, argv[1], &date))
        return;
    const QString part = textOf(argv[0]).toString();
    const bool name = sqlite3_user_data(ctx) != nullptr;
    qint64 number = 0;
    QString text;
    if (name ? !dateName(part, date, &text) : !datePart(part, date, &number))
        return resultError(ctx, 155, QStringLiteral("'%1' is not a recognized datepart option.")
                                         .arg(part));
    if (name)
        resultText(ctx, text);
    else
        sqlite3_result_int64(ctx, number);
}

// A decimal rounded (or cut) to `places` places; a negative number of places rounds to tens,
// hundreds...
Decimal roundedTo(const Decimal &d, int places, bool truncate)
{
    Decimal r{d.units, d.scale - qMin(places, 0)};
    const int keep = qMax(places, 0);
    if (!truncate) {
        r = rounded(r, keep);
    } else {
        for (; r.scale > keep; --r.scale)
            r.units /= 10;
    }
    for (int i = places; i < 0; ++i)
        r.units *= 10;
    return r;
}

// ROUND(value, places[, cut]) and kq_round(value, places, cut, whole digits): halves go away from zero, as SQL Server rounds, on the decimal
// the value stands for (1.005 is 1.01, never a double's 1.00).
void fnRound(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const qint64 digits = sqlite3_value_int64(argv[1]);
    const bool truncate = argc > 2 && sqlite3_value_int64(argv[2]) != 0;
    Decimal d;
    if (digits < -38 || digits > 38 || !decimalOf(argv[0], &d)) {
        const double scale = std::pow(10.0, double(digits));
        const double v = sqlite3_value_double(argv[0]) * scale;
        return sqlite3_result_double(ctx, (truncate ? std::trunc(v) : std::round(v)) / scale);
    }
    const Decimal r = roundedTo(d, int(digits), truncate);
    // kq_round's fourth argument: the digits its decimal type holds before the point
    if (argc > 3 && digitCount(r) - r.scale > sqlite3_value_int64(argv[3]))
        return resultError(ctx, 8115, QStringLiteral("Arithmetic overflow error converting "
                                                     "expression to data type numeric."));
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && r.scale == 0
        && digitCount(r) <= 18)
        return sqlite3_result_int64(ctx, qint64(r.units));
    resultDecimal(ctx, r);
}

void fnStr(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int length = argc > 1 ? int(sqlite3_value_int64(argv[1])) : 10;
    const int decimals = argc > 2 ? qBound(0, int(sqlite3_value_int64(argv[2])), 16) : 0;
    const double v = sqlite3_value_double(argv[0]);
    const double scale = std::pow(10.0, decimals);
    QString text = QString::number(std::round(v * scale) / scale, 'f', decimals);
    if (text.size() > length)
        text = QString(qMax(length, 0), u'*');
    resultText(ctx, text.rightJustified(length, u' '));
}

// A function the program registered: its arguments in their declared types, its result stored
// as the engine stores values of that type.
void fnProgram(sqlite3_context *ctx, int argc, Args argv)
{
    const auto *function = static_cast<const ScalarFunction *>(sqlite3_user_data(ctx));
    QVariantList values;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            values << QVariant();
            continue;
        }
        if (!rewrite::SqlType::fromDeclaration(function->argumentTypes.value(i)).isDate()) {
            values << variantOf(argv[i]);
            continue;
        }
        QDateTime date;
        if (!dateArg(ctx, argv[i], &date))
            return;
        values << date;
    }
    const QVariant out = function->body(values);
    if (out.typeId() == QMetaType::QDateTime)
        return resultText(ctx, isoText(out.toDateTime()));
    if (out.typeId() == QMetaType::QDate)
        return resultText(ctx, isoText(out.toDate()));
    resultVariant(ctx, out);
}

void fnConvert(sqlite3_context *ctx, int argc, Args argv)
{
    if (convertQuickly(ctx, argc, argv))
        return;
    const QString type = textOf(argv[0]).toString();
    const int style = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL
                          ? int(sqlite3_value_int64(argv[2])) : -1;
    const QString source = argc > 3 ? textOf(argv[3]).toString() : QString();
    QString error;
    int native = 0;
    const QVariant out = convertValue(type, variantOf(argv[1]), style, &error, &native, source);
    if (!error.isEmpty())
        return resultError(ctx, native, error);
    resultVariant(ctx, out);
}

void fnLeftRight(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const bool left = sqlite3_user_data(ctx) != nullptr;
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        return resultError(ctx, 536, QStringLiteral("Invalid length parameter passed to the %1 "
                                                    "function.")
                                         .arg(left ? u"left" : u"right"));
    }
    const QStringView text = textOf(argv[0]);
    resultText(ctx, (left ? text.left(qsizetype(n)) : text.right(qsizetype(n))).toString());
}

// One side of kq_add read as a number: integers and doubles as they are, a text as SQL Server
// converts it (blanks around allowed). False for anything else.
bool addendOf(sqlite3_value *v, bool *integer, qint64 *whole, double *real)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        *integer = true;
        *whole = sqlite3_value_int64(v);
        return true;
    case SQLITE_FLOAT:
        *integer = false;
        *real = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        const QString t = textOf(v).trimmed().toString();
        bool ok = false;
        *whole = t.toLongLong(&ok);
        *integer = ok;
        if (!ok)
            *real = t.toDouble(&ok);
        return ok && (*integer || std::isfinite(*real));
    }
    default:
        return false;
    }
}

// SQL Server's "+" between two values whose types the rewrite could not tell: texts join,
// numbers add, a text meeting a number is read as one, and a date moves by days.
void fnAdd(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const int typeA = sqlite3_value_type(argv[0]);
    const int typeB = sqlite3_value_type(argv[1]);
    if ((typeA == SQLITE_TEXT && typeB == SQLITE_TEXT)
        || (typeA == SQLITE_BLOB && typeB == SQLITE_BLOB)) {
        const bool text = typeA == SQLITE_TEXT;
        QByteArray joined(text ? reinterpret_cast<const char *>(sqlite3_value_text(argv[0]))
                               : static_cast<const char *>(sqlite3_value_blob(argv[0])),
                          sqlite3_value_bytes(argv[0]));
        joined.append(text ? reinterpret_cast<const char *>(sqlite3_value_text(argv[1]))
                           : static_cast<const char *>(sqlite3_value_blob(argv[1])),
                      sqlite3_value_bytes(argv[1]));
        if (text)
            return sqlite3_result_text64(ctx, joined.constData(), sqlite3_uint64(joined.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
        return sqlite3_result_blob64(ctx, joined.constData(), sqlite3_uint64(joined.size()),
                                     SQLITE_TRANSIENT);
    }
    bool integer[2] = {};
    qint64 whole[2] = {};
    double real[2] = {};
    for (int i = 0; i < 2; ++i) {
        if (addendOf(argv[i], &integer[i], &whole[i], &real[i]))
            continue;
        // A stored date plus a number of days, as SQL Server adds to a datetime.
        QDateTime date;
        const int other = 1 - i;
        if (sqlite3_value_type(argv[i]) == SQLITE_TEXT
            && sqlite3_value_type(argv[other]) != SQLITE_TEXT
            && parseIsoDateTime(textOf(argv[i]), &date)
            && addendOf(argv[other], &integer[other], &whole[other], &real[other])) {
            const double days = integer[other] ? double(whole[other]) : real[other];
            return resultText(ctx, isoText(date.addMSecs(qint64(std::llround(days * 864e5)))));
        }
        const bool toInteger = sqlite3_value_type(argv[other]) == SQLITE_INTEGER;
        const QString text = sqlite3_value_type(argv[i]) == SQLITE_BLOB
                                 ? QStringLiteral("0x...") : textOf(argv[i]).toString();
        if (toInteger)
            return resultError(ctx, 245, QStringLiteral("Conversion failed when converting the "
                                                        "varchar value '%1' to data type int.")
                                             .arg(text));
        return resultError(ctx, 8114, QStringLiteral("Error converting data type varchar to "
                                                     "numeric."));
    }
    qint64 sum = 0;
    if (integer[0] && integer[1] && !__builtin_add_overflow(whole[0], whole[1], &sum))
        return sqlite3_result_int64(ctx, sum);
    const double a = integer[0] ? double(whole[0]) : real[0];
    const double b = integer[1] ? double(whole[1]) : real[1];
    sqlite3_result_double(ctx, a + b);
}

// A date and a number of days, in either order: the date moved by those days (fractions are
// parts of a day), as SQL Server adds to a datetime. kq_daysub subtracts.
void fnDayAdd(sqlite3_context *ctx, int argc, Args argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const bool subtract = sqlite3_user_data(ctx) != nullptr;
    int dateArgument = 0;
    QDateTime date;
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && !subtract)
        dateArgument = 1;
    if (!dateArg(ctx, argv[dateArgument], &date))
        return;
    sqlite3_value *days = argv[1 - dateArgument];
    double n = 0;
    if (sqlite3_value_type(days) == SQLITE_TEXT) {
        bool ok = false;
        n = textOf(days).trimmed().toDouble(&ok);
        if (!ok)
            return resultError(ctx, 241, QStringLiteral("Conversion failed when converting date "
                                                        "and/or time from character string."));
    } else {
        n = sqlite3_value_double(days);
    }
    if (subtract)
        n = -n;
    resultText(ctx, isoText(date.addMSecs(qint64(std::llround(n * 864e5)))));
}

// ISNUMERIC: 1 when the text converts to any number type (int, decimal, money, float).
void fnIsNumeric(sqlite3_context *ctx, int, Args argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_int(ctx, 1);
    if (type != SQLITE_TEXT)
        return sqlite3_result_int(ctx, 0);
    QString t = textOf(argv[0]).trimmed().toString();
    if (t.isEmpty())
        return sqlite3_result_int(ctx, 0);
    // money reads a currency sign and thousands separators; a lone sign or point is money 0
    if (!t.isEmpty() && t[0].category() == QChar::Symbol_Currency)
        t = t.mid(1).trimmed();
    if (t.startsWith(u'+') || t.startsWith(u'-'))
        t = t.mid(1);
    if (t.isEmpty() || t == u".")
        return sqlite3_result_int(ctx, 1);
    const QString plain = QString(t).remove(u',');
    bool ok = false;
    plain.toDouble(&ok);
    if (!ok) {
        // float accepts "1d2" as "1e2"
        QString e = plain;
        e.replace(u'd', u'e').replace(u'D', u'e');
        e.toDouble(&ok);
    }
    if (ok && (plain.startsWith(u'.') || plain.at(0).isDigit()))
        return sqlite3_result_int(ctx, 1);
    sqlite3_result_int(ctx, 0);
}

void fnIsDate(sqlite3_context *ctx, int, Args argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_int(ctx, 0);
    const QString text = textOf(argv[0]).trimmed().toString();
    QDateTime date;
    const bool ok = !text.isEmpty()
        && (parseIsoDateTime(text, &date) || parseDateStyle(text, -1, &date))
        && date.date().year() >= 1753;
    sqlite3_result_int(ctx, ok ? 1 : 0);
}

// STUFF(text, start, length, insert): NULL for a start outside the text or a negative length.
void fnStuff(sqlite3_context *ctx, int argc, Args argv)
{
    for (int i = 0; i < 3 && i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    }
    const QString text = textOf(argv[0]).toString();
    const qint64 start = sqlite3_value_int64(argv[1]);
    const qint64 length = sqlite3_value_int64(argv[2]);
    if (start < 1 || start > text.size() || length < 0)
        return sqlite3_result_null(ctx);
    const QString insert = sqlite3_value_type(argv[3]) == SQLITE_NULL
                               ? QString() : textOf(argv[3]).toString();
    resultText(ctx, text.left(qsizetype(start - 1)) + insert
                        + text.mid(qsizetype(qMin<qint64>(start - 1 + length, text.size()))));
}

// DATALENGTH(value) with the value's type as the type pass decided it: bytes as SQL Server
// stores them (one a character for texts in the database's code page, two for N types).
void fnDataLength(sqlite3_context *ctx, int, Args argv)
{
    const int storage = sqlite3_value_type(argv[0]);
    if (storage == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString type = textOf(argv[1]).toString().toUpper();
    const QString base = type.section(u'(', 0, 0);
    static const QHash<QString, int> fixed = {
        {QStringLiteral("INT"), 4}, {QStringLiteral("BIGINT"), 8},
        {QStringLiteral("SMALLINT"), 2}, {QStringLiteral("TINYINT"), 1},
        {QStringLiteral("BIT"), 1}, {QStringLiteral("MONEY"), 8},
        {QStringLiteral("SMALLMONEY"), 4}, {QStringLiteral("DATETIME"), 8},
        {QStringLiteral("SMALLDATETIME"), 4}, {QStringLiteral("DATE"), 3},
        {QStringLiteral("FLOAT"), 8}};
    if (fixed.contains(base))
        return sqlite3_result_int(ctx, fixed.value(base));
    if (base == u"DECIMAL") {
        const int precision = type.section(u'(', 1).section(u',', 0, 0).toInt();
        return sqlite3_result_int(ctx, precision <= 9 ? 5 : precision <= 19 ? 9
                                       : precision <= 28 ? 13 : 17);
    }
    if (base == u"CHAR" || base == u"NCHAR") {
        // a fixed-length text holds its length whatever was written into it
        const int length = type.section(u'(', 1).section(u')', 0, 0).toInt();
        return sqlite3_result_int(ctx, base == u"NCHAR" ? length * 2 : length);
    }
    if (storage == SQLITE_BLOB)
        return sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
    if (base.isEmpty() && storage == SQLITE_INTEGER)
        return sqlite3_result_int(ctx, 4);
    if (base.isEmpty() && storage == SQLITE_FLOAT)
        return sqlite3_result_int(ctx, 8);
    const qsizetype characters = textOf(argv[0]).size();
    sqlite3_result_int64(ctx, base.startsWith(u'N') ? characters * 2 : characters);
}

using Fn = void (*)(sqlite3_context *, int, Args);

void add(sqlite3 *db, const char *name, int args, Fn fn, bool deterministic = true,
         quintptr data = 0)
{
    const int flags = SQLITE_UTF16 | SQLITE_INNOCUOUS | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, args, flags, reinterpret_cast<void *>(data), fn, nullptr,
                               nullptr, nullptr);
}

void dropProgramFunction(void *function)
{
    delete static_cast<ScalarFunction *>(function);
}

} // namespace

void registerProgramFunctions(sqlite3 *db)
{
    for (const ScalarFunction &function : registeredFunctions()) {
        const QByteArray name = function.name.toUtf8();
        sqlite3_create_function_v2(db, name.constData(), int(function.argumentTypes.size()),
                                   SQLITE_UTF16 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC,
                                   new ScalarFunction(function), fnProgram, nullptr, nullptr,
                                   dropProgramFunction);
    }
}

void registerFunctions(sqlite3 *db)
{
    add(db, "GETDATE", 0, fnGetDate, false);
    add(db, "ISNULL", 2, fnIsNull);
    add(db, "kq_isnull", 2, fnIsNull);
    add(db, "kq_isnull", 3, fnIsNull);
    add(db, "LEN", 1, fnLen);
    add(db, "CHARINDEX", 2, fnCharIndex);
    add(db, "CHARINDEX", 3, fnCharIndex);
    add(db, "SPACE", 1, fnSpace);
    add(db, "REPLICATE", 2, fnReplicate);
    add(db, "YEAR", 1, fnDatePart, true, 0);
    add(db, "MONTH", 1, fnDatePart, true, 1);
    add(db, "DAY", 1, fnDatePart, true, 2);
    add(db, "UPPER", 1, fnUpper, true, 1);
    add(db, "LOWER", 1, fnUpper, true, 0);
    add(db, "SUBSTRING", 3, fnSubstring);
    add(db, "REPLACE", 3, fnReplace);
    add(db, "DATEADD", 3, fnDateAdd);
    add(db, "DATEADD", 4, fnDateAdd);
    add(db, "DATEDIFF", 3, fnDateDiff);
    add(db, "DATEPART", 2, fnDatePartName, true, 0);
    add(db, "DATENAME", 2, fnDatePartName, true, 1);
    add(db, "ROUND", 2, fnRound);
    add(db, "ROUND", 3, fnRound);
    add(db, "STR", 1, fnStr);
    add(db, "STR", 2, fnStr);
    add(db, "STR", 3, fnStr);
    add(db, "kq_convert", 2, fnConvert);
    add(db, "kq_convert", 3, fnConvert);
    add(db, "kq_convert", 4, fnConvert);
    add(db, "kq_dayadd", 2, fnDayAdd, true, 0);
    add(db, "kq_daysub", 2, fnDayAdd, true, 1);
    add(db, "ISNUMERIC", 1, fnIsNumeric);
    add(db, "ISDATE", 1, fnIsDate);
    add(db, "STUFF", 4, fnStuff);
    add(db, "kq_datalength", 2, fnDataLength);
    registerDecimalFunctions(db);
    registerIntegerFunctions(db);
    add(db, "kq_round", 4, fnRound);
    add(db, "kq_left", 2, fnLeftRight, true, 1);
    add(db, "kq_right", 2, fnLeftRight, true, 0);
    add(db, "kq_add", 2, fnAdd);
}

} // namespace ado::sqlite
