/*
 * Splits formula assignments into names and values, leaving the order and any repeated names as
 * they come.
 */
#include "platform/report/formulalist.h"

#include "platform/report/reporterror.h"

namespace report {

FormulaValue parseFormula(const QString &assignment)
{
    const qsizetype eq = assignment.indexOf(u'=');
    const QString name = assignment.left(eq).trimmed();
    if (eq < 0 || name.isEmpty())
        fail(ErrUnknownFormula,
             QStringLiteral("La fórmula \"%1\" no tiene la forma Nombre = 'valor'").arg(assignment));
    QString value = assignment.mid(eq + 1).trimmed();
    // The size check keeps a value that is one lone quote from being read as an opening and a
    // closing one.
    if (value.size() >= 2) {
        const QChar quote = value.front();
        if ((quote == u'\'' || quote == u'"') && value.back() == quote) {
            value = value.mid(1, value.size() - 2);
            // Undoubled after the enclosing quotes are gone: 'D''Angelo' gives D'Angelo. The other
            // kind of quote is left alone.
            value.replace(QString(2, quote), QString(quote));
        }
    }
    return {name, value};
}

QList<FormulaValue> parseFormulas(const QStringList &assignments)
{
    QList<FormulaValue> out;
    for (const QString &a : assignments)
        if (!a.trimmed().isEmpty())
            out << parseFormula(a);
    return out;
}

} // namespace report
