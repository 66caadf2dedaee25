#include "platform/ftp/listingparser.h"

#include "platform/ftp/remotenames.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

namespace ftp {

namespace {

QList<QByteArray> lines(const QByteArray &listing)
{
    QList<QByteArray> out;
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            out.append(line);
    }
    return out;
}

QDateTime mlsdTime(const QByteArray &value)
{
    // YYYYMMDDHHMMSS[.sss], always UTC
    const QDateTime t = QDateTime::fromString(QString::fromLatin1(value.left(14)),
                                              QStringLiteral("yyyyMMddHHmmss"));
    if (!t.isValid())
        return {};
    return QDateTime(t.date(), t.time(), Qt::UTC);
}

int monthNumber(QString name)
{
    static const QStringList english = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
    static const QStringList spanish = {"ene", "feb", "mar", "abr", "may", "jun",
                                        "jul", "ago", "sep", "oct", "nov", "dic"};
    name = name.toLower();
    if (name.endsWith(u'.'))
        name.chop(1);
    if (name == u"sept" || name == u"set")
        name = QStringLiteral("sep");
    const qsizetype at = english.indexOf(name);
    return int(at >= 0 ? at : spanish.indexOf(name)) + 1;
}

// A size field. One with more digits than a size holds is unknown (-1), so that its entry is
// still listed; so is a negative one. `grouped` takes thousands separators ("1,234" or "1.234").
bool sizeField(QString field, qint64 &size, bool grouped = false)
{
    if (grouped) {
        static const QRegularExpression groups(QStringLiteral("^\\d{1,3}([.,]\\d{3})+$"));
        if (groups.match(field).hasMatch())
            field.remove(u',').remove(u'.');
    }
    bool ok = false;
    size = field.toLongLong(&ok);
    if (ok) {
        size = qMax(size, qint64(-1));
        return true;
    }
    const qsizetype start = field.startsWith(u'+') || field.startsWith(u'-') ? 1 : 0;
    if (field.size() == start)
        return false;
    for (qsizetype i = start; i < field.size(); ++i) {
        if (field.at(i) < u'0' || field.at(i) > u'9')
            return false;
    }
    size = -1;
    return true;
}

// The blank-separated fields of a line, where each begins and ends.
struct Field
{
    qsizetype start;
    qsizetype end;
    QString text;
};

QList<Field> fields(const QString &line)
{
    QList<Field> out;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line.at(i) == u' ')
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line.at(i) != u' ')
            ++i;
        if (i > start)
            out.append({start, i, line.mid(start, i - start)});
    }
    return out;
}

// The name after exactly `blanks` blanks past `end`; empty when the line has not that many.
QString nameAfter(const QString &line, qsizetype end, int blanks)
{
    for (int b = 0; b < blanks; ++b) {
        if (end + b >= line.size() || line.at(end + b) != u' ')
            return QString();
    }
    return line.mid(end + blanks);
}

QTime timeField(const QString &text)
{
    for (const char *format : {"H:mm", "H:mm:ss", "H:mm:ss.zzz"}) {
        const QTime t = QTime::fromString(text.left(12), QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    return QTime();
}

// The date of a Unix line starting at field `k`, and the field it ends in: month-day or
// day-month with a time or a year, or an ISO date with a time (and perhaps a zone).
bool unixDate(const QList<Field> &f, qsizetype k, const QDateTime &now, QDateTime &when,
              qsizetype &last)
{
    if (k + 1 >= f.size())
        return false;
    const QDate iso = QDate::fromString(f.at(k).text, QStringLiteral("yyyy-MM-dd"));
    if (iso.isValid()) {
        const QTime time = timeField(f.at(k + 1).text);
        if (!time.isValid())
            return false;
        last = k + 1;
        static const QRegularExpression zone(QStringLiteral("^[+-]\\d{4}$"));
        if (k + 2 < f.size() && zone.match(f.at(k + 2).text).hasMatch())
            last = k + 2;
        when = QDateTime(iso, time, Qt::UTC);
        return true;
    }
    if (k + 2 >= f.size())
        return false;
    int month = monthNumber(f.at(k).text);
    int day = f.at(k + 1).text.toInt();
    if (month == 0) { // day first, as some locales list it
        month = monthNumber(f.at(k + 1).text);
        day = f.at(k).text.toInt();
    }
    if (month == 0 || day < 1 || day > 31)
        return false;
    const QString &third = f.at(k + 2).text;
    QTime time(0, 0);
    int year = 0;
    if (third.contains(u':')) {
        time = QTime::fromString(third, QStringLiteral("H:mm"));
        if (!time.isValid())
            return false;
        year = now.date().year();
        // A time instead of a year means within the last six months: a date ahead is last year's.
        if (QDate(year, month, day) > now.date().addDays(1))
            --year;
    } else {
        bool ok = false;
        year = third.toInt(&ok);
        if (!ok || third.size() != 4)
            return false;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    when = QDateTime(date, time, Qt::UTC);
    last = k + 2;
    return true;
}

// "rwxr-x--x" with the set-id and sticky marks ("s", "S", "t", "T") in the execute places.
int modeOf(const QString &permissions)
{
    if (permissions.size() < 10)
        return -1;
    int mode = 0;
    for (int i = 0; i < 9; ++i) {
        const QChar c = permissions.at(i + 1);
        const int bit = 1 << (8 - i);
        if (i % 3 != 2) {
            if (c == (i % 3 == 0 ? u'r' : u'w'))
                mode |= bit;
            else if (c != u'-')
                return -1;
            continue;
        }
        // The execute place also carries set-user-id, set-group-id or sticky.
        const QChar special = i == 8 ? u't' : u's';
        const int extra = i == 2 ? 04000 : i == 5 ? 02000 : 01000;
        if (c == u'x')
            mode |= bit;
        else if (c == special)
            mode |= bit | extra;
        else if (c == special.toUpper())
            mode |= extra;
        else if (c != u'-')
            return -1;
    }
    return mode;
}

bool parseUnix(const QString &line, const QDateTime &now, Entry &e)
{
    const QList<Field> f = fields(line);
    if (f.size() < 5 || f.at(0).text.size() < 10)
        return false;
    const QChar kind = f.at(0).text.at(0);
    if (!QStringLiteral("-dlbcps").contains(kind))
        return false;
    // The date follows the size, wherever the owner and group fields leave them.
    for (qsizetype k = 2; k + 1 < f.size(); ++k) {
        qsizetype last = 0;
        if (!sizeField(f.at(k - 1).text, e.size) || !unixDate(f, k, now, e.modified, last))
            continue;
        e.directory = kind == u'd';
        e.link = kind == u'l';
        e.mode = modeOf(f.at(0).text);
        e.name = nameAfter(line, f.at(last).end, 1);
        if (e.link) {
            const qsizetype arrow = e.name.indexOf(QStringLiteral(" -> "));
            if (arrow >= 0)
                e.name.truncate(arrow);
        }
        return !e.name.isEmpty();
    }
    return false;
}

bool parseWindows(const QString &line, Entry &e)
{
    const QList<Field> f = fields(line);
    if (f.size() < 4)
        return false;
    const QString day = QString(f.at(0).text).replace(u'/', u'-');
    QDate date = QDate::fromString(day, QStringLiteral("MM-dd-yy"));
    if (date.isValid() && date.year() < 1970)
        date = date.addYears(100);
    if (!date.isValid())
        date = QDate::fromString(day, QStringLiteral("MM-dd-yyyy"));
    if (!date.isValid())
        date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    qsizetype next = 2;
    QTime time = QTime::fromString(f.at(1).text, QStringLiteral("hh:mmAP"));
    if (!time.isValid())
        time = QTime::fromString(f.at(1).text, QStringLiteral("H:mm"));
    if (time.isValid() && f.size() > 4 && (f.at(2).text.compare(u"AM", Qt::CaseInsensitive) == 0
                                           || f.at(2).text.compare(u"PM", Qt::CaseInsensitive) == 0)) {
        time = QTime::fromString(f.at(1).text + f.at(2).text, QStringLiteral("h:mmAP"));
        next = 3;
    }
    if (!date.isValid() || !time.isValid())
        return false;
    e.modified = QDateTime(date, time, Qt::UTC);
    const Field &size = f.at(next);
    if (size.text.compare(QStringLiteral("<DIR>"), Qt::CaseInsensitive) == 0) {
        e.directory = true;
        e.size = 0;
        // Servers of this form put the mark at the left of a size column twenty wide: the
        // name starts ten blanks past it. Padded otherwise, every blank after it is padding.
        if (line.mid(size.end, 10) == QString(10, u' ')) {
            e.name = line.mid(size.end + 10);
        } else {
            qsizetype start = size.end;
            while (start < line.size() && line.at(start) == u' ')
                ++start;
            e.name = line.mid(start);
        }
    } else if (sizeField(size.text, e.size, true)) {
        e.name = nameAfter(line, size.end, 1);
    } else {
        return false;
    }
    return !e.name.isEmpty();
}

} // namespace

QList<Entry> parseMlsd(const QByteArray &listing)
{
    QList<Entry> out;
    for (const QByteArray &line : lines(listing)) {
        const qsizetype blank = line.indexOf(' ');
        if (blank < 0)
            continue;
        Entry e;
        e.bytes = line.mid(blank + 1);
        e.name = RemoteNames::read(e.bytes);
        bool skip = false;
        for (const QByteArray &fact : line.left(blank).split(';')) {
            const qsizetype eq = fact.indexOf('=');
            if (eq < 0)
                continue;
            const QByteArray key = fact.left(eq).toLower();
            const QByteArray value = fact.mid(eq + 1);
            if (key == "type") {
                const QByteArray type = value.toLower();
                skip = type == "cdir" || type == "pdir";
                e.directory = type == "dir";
                e.link = type.startsWith("os.unix=slink") || type.startsWith("os.unix=symlink");
            } else if (key == "size") {
                if (!sizeField(QString::fromLatin1(value), e.size))
                    e.size = -1;
            } else if (key == "modify") {
                e.modified = mlsdTime(value);
            } else if (key == "unix.mode") {
                // Octal; some servers write it as "0o755".
                bool ok = false;
                const QByteArray digits = value.toLower().startsWith("0o") ? value.mid(2) : value;
                const int mode = digits.toInt(&ok, 8);
                e.mode = ok && mode >= 0 && mode <= 07777 ? mode : -1;
            }
        }
        if (!skip && !e.name.isEmpty())
            out.append(e);
    }
    return out;
}

QList<Entry> parseList(const QByteArray &listing, const QDateTime &now, int *unreadable)
{
    static const QRegularExpression total(QStringLiteral("^total \\d+$"));
    QList<Entry> out;
    int notRead = 0;
    for (const QByteArray &raw : lines(listing)) {
        // Read byte for byte, so that the name keeps the bytes the server sent.
        const QString line = QString::fromLatin1(raw);
        Entry e;
        if (parseUnix(line, now, e) || parseWindows(line, e)) {
            e.bytes = e.name.toLatin1();
            e.name = RemoteNames::read(e.bytes);
            if (e.name != u"." && e.name != u"..")
                out.append(e);
        } else if (!total.match(line).hasMatch() && !line.trimmed().isEmpty()) {
            ++notRead;
        }
    }
    if (unreadable)
        *unreadable = notRead;
    return out;
}

} // namespace ftp
