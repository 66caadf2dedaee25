/*
 * Turns a written field reference into table, column and an optional character range, and later
 * cuts that range out of a value's text.
 */
#include "platform/report/fieldref.h"

namespace report {

FieldRef FieldRef::parse(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(u'{') && t.endsWith(u'}'))
        t = t.mid(1, t.size() - 2).trimmed();
    int from = 0;
    int length = -1;
    if (t.endsWith(u']')) {
        const qsizetype open = t.lastIndexOf(u'[');
        const QStringList numbers = t.mid(open + 1, t.size() - open - 2).split(u',');
        bool okFrom = false;
        // [2] alone leaves length at -1, which part() reads as up to the end; [2,3] sets both
        // numbers.
        bool okLength = numbers.size() == 2;
        from = numbers.value(0).trimmed().toInt(&okFrom);
        if (okLength)
            length = numbers.value(1).trimmed().toInt(&okLength);
        if (open < 0 || !okFrom || from < 1 || (numbers.size() == 2 && (!okLength || length < 0))
            || numbers.size() > 2)
            return {};
        t = t.left(open).trimmed();
    }
    // The first dot separates; a later one stays in the column.
    const qsizetype dot = t.indexOf(u'.');
    if (dot <= 0 || dot == t.size() - 1 || t.contains(u'{') || t.contains(u'}')
        || t.contains(u'['))
        return {};
    return {t.left(dot).trimmed(), t.mid(dot + 1).trimmed(), from, length};
}

QVariant FieldRef::part(const QVariant &value) const
{
    if (!isPart() || value.isNull() || !value.isValid())
        return value;
    // mid counts from 0: [2,3] on "A0123" starts at index 1 and gives "012".
    return value.toString().mid(from - 1, length);
}

} // namespace report
