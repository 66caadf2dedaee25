/*
 * Walks the content of a text literal once, left to right, with the cursor Reader: day, month and
 * year first, then an optional time and AM/PM mark. toIso gives up with a null QString at the
 * first piece that does not fit, so a literal that is not wholly a date is left for its caller to
 * keep as it was.
 */
#include "platform/ado/rewrite/dayfirstdate.h"

#include <QDate>

namespace ado::rewrite {

namespace {

// Holds a view, so the characters must outlive it. A failed read does not put the position back:
// number and meridiem may already have moved on, and the caller has to give up rather than try
// another form.
class Reader
{
public:
    explicit Reader(QStringView s) : m_s(s) {}

    bool atEnd() const { return m_i >= m_s.size(); }
    void skipBlanks()
    {
        while (!atEnd() && m_s[m_i] == u' ')
            ++m_i;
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
        // Stops at maxDigits and leaves further digits unread, so '123/1/2024' reads 12 as the day
        // and then fails on the slash.
        while (!atEnd() && count < maxDigits && m_s[m_i] >= u'0' && m_s[m_i] <= u'9') {
            value = value * 10 + (m_s[m_i].unicode() - u'0');
            ++m_i;
            ++count;
        }
        if (digits)
            *digits = count;
        return count >= minDigits ? value : -1;
    }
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

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

QString DayFirstDate::toIso(QStringView content)
{
    // Cheap rejection first: every literal of a statement passes here.
    if (content.size() < 6 || content.size() > 32 || !content.contains(u'/'))
        return QString();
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
    // The digit count tells '24' from '0024': only the first is given a century.
    if (year < 0 || yearDigits == 3)
        return QString();
    if (yearDigits == 2)
        year += year < 50 ? 2000 : 1900;
    if (!QDate::isValid(year, month, day))
        return QString();

    int hour = 0;
    int minute = 0;
    int second = 0;
    r.skipBlanks();
    if (!r.atEnd()) {
        hour = r.number(1, 2);
        if (hour < 0 || !r.take(u':'))
            return QString();
        minute = r.number(2, 2);
        if (minute < 0)
            return QString();
        if (r.take(u':')) {
            second = r.number(2, 2);
            if (second < 0)
                return QString();
            if (r.take(u'.') && r.number(1, 7) < 0)
                return QString();  // fractions of a second are read and not kept
        }
        // Anything left that is not an AM/PM mark gives -1 here, so trailing text refuses the
        // whole literal.
        const int mark = r.meridiem();
        if (mark < 0)
            return QString();
        if (mark > 0) {
            if (hour < 1 || hour > 12)
                return QString();
            // 12 AM gives 12 % 12 + 0 = 0, 12 PM gives 0 + 12 = 12, and 3 PM gives 3 + 12 = 15.
            hour = hour % 12 + (mark == 2 ? 12 : 0);
        }
        r.skipBlanks();
        if (!r.atEnd() || hour > 23 || minute > 59 || second > 59)
            return QString();
    }
    return QString::number(year).rightJustified(4, u'0') + u'-' + twoDigits(month) + u'-'
        + twoDigits(day) + u' ' + twoDigits(hour) + u':' + twoDigits(minute) + u':'
        + twoDigits(second);
}

} // namespace ado::rewrite
