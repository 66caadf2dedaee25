#include "platform/ado/sqlite/functions/sqlitedates.h"

#include "platform/ado/sqlite/sqlitevalues.h"

#include <QRegularExpression>

namespace ado::sqlite {

namespace {

enum class Part { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second,
                  Millisecond, Microsecond, Nanosecond, Unknown };

Part partOf(const QString &name)
{
    const QString p = name.trimmed().toLower();
    if (p == u"year" || p == u"yy" || p == u"yyyy")
        return Part::Year;
    if (p == u"quarter" || p == u"qq" || p == u"q")
        return Part::Quarter;
    if (p == u"month" || p == u"mm" || p == u"m")
        return Part::Month;
    if (p == u"dayofyear" || p == u"dy" || p == u"y")
        return Part::DayOfYear;
    if (p == u"day" || p == u"dd" || p == u"d")
        return Part::Day;
    if (p == u"week" || p == u"wk" || p == u"ww")
        return Part::Week;
    if (p == u"weekday" || p == u"dw" || p == u"w")
        return Part::Weekday;
    if (p == u"hour" || p == u"hh")
        return Part::Hour;
    if (p == u"minute" || p == u"mi" || p == u"n")
        return Part::Minute;
    if (p == u"second" || p == u"ss" || p == u"s")
        return Part::Second;
    if (p == u"millisecond" || p == u"ms")
        return Part::Millisecond;
    if (p == u"microsecond" || p == u"mcs")
        return Part::Microsecond;
    if (p == u"nanosecond" || p == u"ns")
        return Part::Nanosecond;
    return Part::Unknown;
}

QString two(int v) { return QString::number(v).rightJustified(2, u'0'); }
QString four(int v) { return QString::number(v).rightJustified(4, u'0'); }

// Years written with two digits: 00-49 are 20xx, 50-99 19xx (SQL Server's cutoff).
int fullYear(int y, int digits)
{
    if (digits > 2)
        return y;
    return y < 50 ? 2000 + y : 1900 + y;
}

bool parseTime(const QString &text, QTime *out)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.:](\\d{1,3}))?)?\\s*([AaPp][Mm])?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    int h = m.captured(1).toInt();
    const QString ampm = m.captured(5).toLower();
    if (ampm == u"pm" && h < 12)
        h += 12;
    if (ampm == u"am" && h == 12)
        h = 0;
    const QString msText = m.captured(4);
    const int ms = msText.isEmpty() ? 0 : msText.leftJustified(3, u'0').toInt();
    *out = QTime(h, m.captured(2).toInt(), m.captured(3).toInt(), ms);
    return out->isValid();
}

// A date part in the order given ("dmy", "mdy", "ymd") with one separator, then an optional
// time after blanks.
bool parseOrdered(const QString &text, const char *order, QDateTime *out, bool *noSuchDay)
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{1,4})([/.\\-])(\\d{1,2})\\2(\\d{1,4})(?:\\s+(.+))?$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const QString parts[3] = {m.captured(1), m.captured(3), m.captured(4)};
    int d = 0, mo = 0, y = 0, yDigits = 4;
    for (int i = 0; i < 3; ++i) {
        const int v = parts[i].toInt();
        switch (order[i]) {
        case 'd': d = v; break;
        case 'm': mo = v; break;
        default: y = v; yDigits = int(parts[i].size()); break;
        }
    }
    const QDate date(fullYear(y, yDigits), mo, d);
    QTime time(0, 0);
    if (!m.captured(5).isEmpty() && !parseTime(m.captured(5), &time))
        return false;
    if (!date.isValid()) {
        *noSuchDay = true;
        return false;
    }
    *out = QDateTime(date, time);
    return true;
}

// yyyymmdd, or yymmdd for style 12, then an optional time after blanks.
bool parseCompact(const QString &text, QDateTime *out, bool *noSuchDay, bool shortYear = false)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(?:\\s+(.+))?$"));
    static const QRegularExpression shortRe(
        QStringLiteral("^(\\d{2})(\\d{2})(\\d{2})(?:\\s+(.+))?$"));
    const auto m = (shortYear ? shortRe : re).match(text.trimmed());
    if (!m.hasMatch())
        return false;
    const int year = shortYear ? fullYear(m.captured(1).toInt(), 2) : m.captured(1).toInt();
    const QDate date(year, m.captured(2).toInt(), m.captured(3).toInt());
    QTime time(0, 0);
    if (!m.captured(4).isEmpty() && !parseTime(m.captured(4), &time))
        return false;
    if (!date.isValid()) {
        *noSuchDay = true;
        return false;
    }
    *out = QDateTime(date, time);
    return true;
}

qint64 monthsBetween(const QDate &a, const QDate &b)
{
    return qint64(b.year() - a.year()) * 12 + (b.month() - a.month());
}

} // namespace

namespace {

const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

bool formatDateStyle(const QDateTime &value, int style, QString *out)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const QString yy = two(d.year() % 100), yyyy = four(d.year());
    const QString mm = two(d.month()), dd = two(d.day());
    const QString hms = two(t.hour()) + u':' + two(t.minute()) + u':' + two(t.second());
    const QString msec = QString::number(t.msec()).rightJustified(3, u'0');
    const bool century = style >= 100;
    const QString y = century ? yyyy : yy;
    switch (style % 100) {
    case 0: {
        const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        *out = QString::fromLatin1(months[d.month() - 1]) + u' '
               + QString::number(d.day()).rightJustified(2, u' ') + u' ' + yyyy + u' '
               + QString::number(h12).rightJustified(2, u' ') + u':' + two(t.minute())
               + (t.hour() < 12 ? u"AM" : u"PM");
        return style == 0 || style == 100;
    }
    case 9: {
        const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        *out = QString::fromLatin1(months[d.month() - 1]) + u' '
               + QString::number(d.day()).rightJustified(2, u' ') + u' ' + yyyy + u' '
               + QString::number(h12).rightJustified(2, u' ') + u':' + two(t.minute()) + u':'
               + two(t.second()) + u':' + msec + (t.hour() < 12 ? u"AM" : u"PM");
        return style == 9 || style == 109;
    }
    case 1: *out = mm + u'/' + dd + u'/' + y; return true;
    case 2: *out = y + u'.' + mm + u'.' + dd; return true;
    case 3: *out = dd + u'/' + mm + u'/' + y; return true;
    case 4: *out = dd + u'.' + mm + u'.' + y; return true;
    case 5: *out = dd + u'-' + mm + u'-' + y; return true;
    case 8: *out = hms; return style == 8 || style == 108;
    case 10: *out = mm + u'-' + dd + u'-' + y; return true;
    case 11: *out = y + u'/' + mm + u'/' + dd; return true;
    case 12: *out = y + mm + dd; return true;
    case 14: *out = hms + u':' + msec; return style == 114;
    case 20: *out = yyyy + u'-' + mm + u'-' + dd + u' ' + hms; return style == 20 || style == 120;
    case 21:
        *out = yyyy + u'-' + mm + u'-' + dd + u' ' + hms + u'.' + msec;
        return style == 21 || style == 121;
    case 23: *out = yyyy + u'-' + mm + u'-' + dd; return style == 23;
    case 25: *out = yyyy + u'-' + mm + u'-' + dd + u' ' + hms + u'.' + msec; return style == 25;
    case 26:
        *out = yyyy + u'-' + mm + u'-' + dd + u'T' + hms + (t.msec() ? u'.' + msec : QString());
        return style == 126;
    default:
        return false;
    }
}

bool parseDateStyle(const QString &text, int style, QDateTime *out, bool *noSuchDay)
{
    bool ignored = false;
    if (!noSuchDay)
        noSuchDay = &ignored;
    *noSuchDay = false;
    const QString s = text.trimmed();
    if (parseIsoDateTime(s, out))
        return true;
    switch (style < 0 ? -1 : style % 100) {
    case 1: case 10: return parseOrdered(s, "mdy", out, noSuchDay);
    case 2: case 11: case 20: case 21: case 23: case 25: case 26:
        return parseOrdered(s, "ymd", out, noSuchDay);
    case 3: case 4: case 5: return parseOrdered(s, "dmy", out, noSuchDay);
    case 12:
        return (style == 12 && parseCompact(s, out, noSuchDay, true))
               || parseCompact(s, out, noSuchDay);
    case 8: case 14: {
        QTime time;
        if (!parseTime(s, &time))
            return false;
        *out = QDateTime(QDate(1900, 1, 1), time);
        return true;
    }
    default: {
        // no date, or a time alone: the day is 1 Jan 1900
        QTime time(0, 0);
        if (s.isEmpty() || parseTime(s, &time)) {
            *out = QDateTime(QDate(1900, 1, 1), time);
            return true;
        }
        return parseCompact(s, out, noSuchDay) || parseOrdered(s, "dmy", out, noSuchDay)
               || parseOrdered(s, "ymd", out, noSuchDay);
    }
    }
}

bool belowMillisecond(const QString &partName)
{
    const Part part = partOf(partName);
    return part == Part::Microsecond || part == Part::Nanosecond;
}

QDateTime toMinute(const QDateTime &value)
{
    const QTime t = value.time();
    return QDateTime(value.date(), QTime(t.hour(), t.minute()))
        .addSecs(t.second() * 1000 + t.msec() >= 29999 ? 60 : 0);
}

bool inDateRange(const QDateTime &value, QStringView type)
{
    if (!value.isValid())
        return false;
    if (type == u"SMALLDATETIME") {
        const QDateTime v = toMinute(value);
        return v >= QDateTime(QDate(1900, 1, 1), QTime(0, 0))
            && v <= QDateTime(QDate(2079, 6, 6), QTime(23, 59));
    }
    if (type == u"DATE" || type == u"DATETIME2")
        return value.date().year() >= 1 && value.date().year() <= 9999;
    const QDateTime v = toDateTimeTicks(value);
    return v >= QDateTime(QDate(1753, 1, 1), QTime(0, 0))
        && v <= QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 997));
}

bool dateAdd(const QString &partName, qint64 n, const QDateTime &date, QDateTime *out)
{
    switch (partOf(partName)) {
    case Part::Year: *out = date.addYears(int(n)); return true;
    case Part::Quarter: *out = date.addMonths(int(n * 3)); return true;
    case Part::Month: *out = date.addMonths(int(n)); return true;
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday: *out = date.addDays(n); return true;
    case Part::Week: *out = date.addDays(n * 7); return true;
    case Part::Hour: *out = date.addSecs(n * 3600); return true;
    case Part::Minute: *out = date.addSecs(n * 60); return true;
    case Part::Second: *out = date.addSecs(n); return true;
    case Part::Millisecond: *out = date.addMSecs(n); return true;
    case Part::Microsecond:
    case Part::Nanosecond:
    case Part::Unknown: return false;
    }
    return false;
}

bool datePart(const QString &partName, const QDateTime &date, qint64 *out)
{
    const QDate d = date.date();
    const QTime t = date.time();
    switch (partOf(partName)) {
    case Part::Year: *out = d.year(); return true;
    case Part::Quarter: *out = (d.month() - 1) / 3 + 1; return true;
    case Part::Month: *out = d.month(); return true;
    case Part::DayOfYear: *out = d.dayOfYear(); return true;
    case Part::Day: *out = d.day(); return true;
    case Part::Week: {
        // Week 1 holds January 1st; weeks start on Monday.
        const QDate jan1(d.year(), 1, 1);
        *out = (d.dayOfYear() + jan1.dayOfWeek() - 2) / 7 + 1;
        return true;
    }
    case Part::Weekday: *out = d.dayOfWeek(); return true;
    case Part::Hour: *out = t.hour(); return true;
    case Part::Minute: *out = t.minute(); return true;
    case Part::Second: *out = t.second(); return true;
    case Part::Millisecond: *out = t.msec(); return true;
    case Part::Microsecond: *out = t.msec() * 1000LL; return true;
    case Part::Nanosecond: *out = t.msec() * 1000000LL; return true;
    case Part::Unknown: return false;
    }
    return false;
}

bool dateName(const QString &partName, const QDateTime &date, QString *out)
{
    static const char *const months[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
                                         "Julio", "Agosto", "Septiembre", "Octubre",
                                         "Noviembre", "Diciembre"};
    static const char *const days[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes",
                                       "Sábado", "Domingo"};
    const Part part = partOf(partName);
    if (part == Part::Month) {
        *out = QString::fromUtf8(months[date.date().month() - 1]);
        return true;
    }
    if (part == Part::Weekday) {
        *out = QString::fromUtf8(days[date.date().dayOfWeek() - 1]);
        return true;
    }
    qint64 number = 0;
    if (!datePart(partName, date, &number))
        return false;
    *out = QString::number(number);
    return true;
}

bool dateDiff(const QString &partName, const QDateTime &a, const QDateTime &b, qint64 *out)
{
    // SQL Server counts the boundaries of the part crossed between the two moments.
    const qint64 days = a.date().daysTo(b.date());
    const auto floorTo = [](const QDateTime &v, qint64 unitSecs) {
        const qint64 secs = qint64(QDate(1900, 1, 1).daysTo(v.date())) * 86400
                            + v.time().msecsSinceStartOfDay() / 1000;
        return secs >= 0 ? secs / unitSecs : (secs - unitSecs + 1) / unitSecs;
    };
    switch (partOf(partName)) {
    case Part::Year: *out = b.date().year() - a.date().year(); return true;
    case Part::Quarter:
        *out = qint64(b.date().year() - a.date().year()) * 4
               + ((b.date().month() - 1) / 3 - (a.date().month() - 1) / 3);
        return true;
    case Part::Month: *out = monthsBetween(a.date(), b.date()); return true;
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday: *out = days; return true;
    case Part::Week: {
        // Weeks start on Sunday: count the Sundays crossed.
        const auto weekStart = [](const QDate &d) { return d.addDays(-(d.dayOfWeek() % 7)); };
        *out = weekStart(a.date()).daysTo(weekStart(b.date())) / 7;
        return true;
    }
    case Part::Hour: *out = floorTo(b, 3600) - floorTo(a, 3600); return true;
    case Part::Minute: *out = floorTo(b, 60) - floorTo(a, 60); return true;
    case Part::Second: *out = floorTo(b, 1) - floorTo(a, 1); return true;
    case Part::Millisecond: *out = a.msecsTo(b); return true;
    case Part::Microsecond: *out = a.msecsTo(b) * 1000; return true;
    case Part::Nanosecond: *out = a.msecsTo(b) * 1000000; return true;
    case Part::Unknown: return false;
    }
    return false;
}

} // namespace ado::sqlite
