#include "platform/ado/sqlite/rewrite/dateliteral.h"

#include <QDate>
#include <QDateTime>

namespace ado::rewrite {

namespace {

class Reader
{
public:
    explicit Reader(QStringView s) : m_s(s) {}

    bool atEnd() const { return m_i >= m_s.size(); }
    bool skipBlanks()
    {
        const qsizetype from = m_i;
        while (!atEnd() && m_s[m_i] == u' ')
            ++m_i;
        return m_i > from;
    }
    bool take(QChar c)
    {
        if (atEnd() || m_s[m_i] != c)
            return false;
        ++m_i;
        return true;
    }
    // Reads minDigits..maxDigits digits; -1 when there are fewer.
    int number(int minDigits, int maxDigits, int *digits = nullptr)
    {
        int value = 0;
        int count = 0;
        while (!atEnd() && count < maxDigits && m_s[m_i] >= u'0' && m_s[m_i] <= u'9') {
            value = value * 10 + (m_s[m_i].unicode() - u'0');
            ++m_i;
            ++count;
        }
        if (digits)
            *digits = count;
        return count >= minDigits ? value : -1;
    }
    bool peekDigit() const { return !atEnd() && m_s[m_i] >= u'0' && m_s[m_i] <= u'9'; }
    // AM/PM written as "AM", "a.m.", "a. m." in any letter case: 0 none, 1 am, 2 pm, -1 bad.
    int meridiem()
    {
        skipBlanks();
        if (atEnd())
            return 0;
        const QChar c = m_s[m_i].toLower();
        if (c != u'a' && c != u'p')
            return -1;
        ++m_i;
        take(u'.');
        skipBlanks();
        if (atEnd() || m_s[m_i].toLower() != u'm')
            return -1;
        ++m_i;
        take(u'.');
        return c == u'a' ? 1 : 2;
    }

private:
    QStringView m_s;
    qsizetype m_i = 0;
};

struct Time
{
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;
};

// HH:MM[:SS[.fff]] and, when allowed, an AM/PM mark, up to the end of the content.
bool readTime(Reader &r, bool meridiem, Time &t)
{
    t.hour = r.number(1, 2);
    if (t.hour < 0 || !r.take(u':'))
        return false;
    t.minute = r.number(2, 2);
    if (t.minute < 0)
        return false;
    if (r.take(u':')) {
        t.second = r.number(2, 2);
        if (t.second < 0)
            return false;
        if (r.take(u'.')) {
            int digits = 0;
            // DATETIME reads three digits at most; a longer fraction is left to the engine,
            // which refuses it
            const int fraction = r.number(1, 3, &digits);
            if (fraction < 0 || (!r.atEnd() && r.peekDigit()))
                return false;
            double ms = fraction;
            for (int i = 3; i < digits; ++i)
                ms /= 10;
            for (int i = digits; i < 3; ++i)
                ms *= 10;
            t.msec = int(ms + 0.5);
        }
    }
    if (meridiem) {
        const int mark = r.meridiem();
        if (mark < 0)
            return false;
        if (mark > 0) {
            if (t.hour < 1 || t.hour > 12)
                return false;
            t.hour = t.hour % 12 + (mark == 2 ? 12 : 0);
        }
    }
    r.skipBlanks();
    return r.atEnd() && t.hour <= 23 && t.minute <= 59 && t.second <= 59;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString stored(int year, int month, int day, const Time &t)
{
    if (t.msec != 0) {
        // to DATETIME's three-hundredths of a second, which may carry into the next second
        const int ticks = int(t.msec * 0.3 + 0.5);
        const int msec = int(ticks / 0.3 + 0.5);
        const QDateTime at = QDateTime(QDate(year, month, day), QTime(t.hour, t.minute, t.second))
                                 .addMSecs(msec);
        if (at.date().year() > 9999)
            return QString();  // past DATETIME's last moment: the engine refuses it
        QString text = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (at.time().msec() != 0)
            text += u'.' + QString::number(at.time().msec()).rightJustified(3, u'0');
        return text;
    }
    return QString::number(year).rightJustified(4, u'0') + u'-' + twoDigits(month) + u'-'
        + twoDigits(day) + u' ' + twoDigits(t.hour) + u':' + twoDigits(t.minute) + u':'
        + twoDigits(t.second);
}

QString dayFirst(QStringView content)
{
    Reader r(content);
    r.skipBlanks();
    const int day = r.number(1, 2);
    if (day < 0 || !r.take(u'/'))
        return QString();
    const int month = r.number(1, 2);
    if (month < 0 || !r.take(u'/'))
        return QString();
    int yearDigits = 0;
    int year = r.number(2, 4, &yearDigits);
    if (year < 0 || yearDigits == 3)
        return QString();
    if (yearDigits == 2)
        year += year < 50 ? 2000 : 1900;
    if (!QDate::isValid(year, month, day))
        return QString();
    Time time;
    r.skipBlanks();
    if (!r.atEnd() && !readTime(r, true, time))
        return QString();
    return stored(year, month, day, time);
}

// YYYY-MM-DD, then a time after a "T" or blanks.
QString iso(QStringView content)
{
    Reader r(content);
    const int year = r.number(4, 4);
    if (year < 0 || !r.take(u'-'))
        return QString();
    const int month = r.number(2, 2);
    if (month < 0 || !r.take(u'-'))
        return QString();
    const int day = r.number(2, 2);
    if (day < 0 || !QDate::isValid(year, month, day))
        return QString();
    Time time;
    const bool timeFollows = r.take(u'T') || (r.skipBlanks() && !r.atEnd());
    if (timeFollows ? !readTime(r, false, time) : !r.atEnd())
        return QString();
    return stored(year, month, day, time);
}

// yyyymmdd, then an optional time after blanks.
QString unseparated(QStringView content)
{
    Reader r(content);
    const int year = r.number(4, 4);
    const int month = r.number(2, 2);
    const int day = r.number(2, 2);
    if (year < 0 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return QString();
    Time time;
    r.skipBlanks();
    if (!r.atEnd() && !readTime(r, true, time))
        return QString();
    return stored(year, month, day, time);
}

} // namespace

QString DateLiteral::storedForm(QStringView content, bool dateContext)
{
    if (dateContext && content.size() >= 8 && content[4].isDigit() && content[6].isDigit()) {
        const QString date = unseparated(content);
        if (!date.isNull())
            return date;
    }
    // Cheap rejection first: every literal of a statement passes here.
    if (content.size() < 6 || content.size() > 32)
        return QString();
    if (content.size() >= 10 && content[4] == u'-')
        return iso(content);
    return content.contains(u'/') ? dayFirst(content) : QString();
}

} // namespace ado::rewrite
