#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace report {

// One formula assignment, "Name = 'value'".
struct FormulaValue
{
    QString name;
    QString value;
};

// Reads assignments as name/value pairs: the name is the text before the first "=", the value
// the rest without its enclosing quotes, so that an apostrophe inside a value ("D'Angelo")
// never breaks it. A doubled quote inside the quotes stands for one. Empty entries are skipped;
// an entry without "=" or without a name throws ErrUnknownFormula.
QList<FormulaValue> parseFormulas(const QStringList &assignments);
FormulaValue parseFormula(const QString &assignment);

} // namespace report
