#include "platform/ado/sqlite/sqliteprocedurecall.h"

#include "platform/ado/types.h"

namespace ado::sqlite {

namespace {

QVariant literal(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    *ok = true;
    if (t.size() >= 2 && t.startsWith(u'\'') && t.endsWith(u'\''))
        return QVariant(t.mid(1, t.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    if (t.compare(u"NULL", Qt::CaseInsensitive) == 0)
        return nullValue();
    const qlonglong integer = t.toLongLong(ok);
    if (*ok)
        return QVariant(integer);
    const double number = t.toDouble(ok);
    if (*ok)
        return QVariant(number);
    // A bare word (a default or a variable) passes as its text.
    *ok = !t.isEmpty();
    return QVariant(t);
}

} // namespace

bool ProcedureCall::parse(const QString &text)
{
    QString t = text.trimmed();
    while (t.endsWith(u';'))
        t.chop(1);
    const qsizetype blank = t.indexOf(u' ');
    const QString verb = t.left(blank < 0 ? t.size() : blank).toUpper();
    if (verb != u"EXEC" && verb != u"EXECUTE")
        return false;
    t = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
    const qsizetype end = t.indexOf(u' ');
    name = t.left(end < 0 ? t.size() : end);
    if (name.isEmpty())
        return false;
    const QString rest = end < 0 ? QString() : t.mid(end + 1);
    // Split at commas outside quotes.
    QStringList pieces;
    QString current;
    bool quoted = false;
    for (QChar c : rest) {
        if (c == u'\'')
            quoted = !quoted;
        if (c == u',' && !quoted) {
            pieces.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        pieces.append(current);
    for (const QString &piece : std::as_const(pieces)) {
        QString value = piece.trimmed();
        QString argument;
        if (value.startsWith(u'@')) {
            const qsizetype eq = value.indexOf(u'=');
            if (eq < 0)
                return false;
            argument = value.left(eq).trimmed();
            value = value.mid(eq + 1);
        }
        bool ok = false;
        const QVariant v = literal(value, &ok);
        if (!ok)
            return false;
        argumentNames.append(argument);
        values.append(v);
    }
    return true;
}

} // namespace ado::sqlite
