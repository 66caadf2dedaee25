/*
 * Splits a field reference at its first dot, so "{A.B.C}" gives table "A" and column "B.C"; an
 * empty side or a leftover brace makes it invalid.
 */
#include "platform/report/fieldref.h"

namespace report {

FieldRef FieldRef::parse(const QString &text)
{
    QString t = text.trimmed();
    if (t.startsWith(u'{') && t.endsWith(u'}'))
        t = t.mid(1, t.size() - 2).trimmed();
    const qsizetype dot = t.indexOf(u'.');
    if (dot <= 0 || dot == t.size() - 1 || t.contains(u'{') || t.contains(u'}'))
        return {};
    return {t.left(dot).trimmed(), t.mid(dot + 1).trimmed()};
}

} // namespace report
