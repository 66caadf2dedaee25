#pragma once

#include <QStringList>
#include <QVariantList>

namespace ado::sqlite {

// A procedure call as the rewrite hands it over: "EXEC name" then, after one blank, the
// arguments separated by commas, each a literal ('text' with '' for a quote, a number, NULL)
// optionally named ("@Campo='X'").
struct ProcedureCall
{
    QString name;
    QStringList argumentNames;   // empty for a positional argument
    QVariantList values;

    // False when the text is no call of this form.
    bool parse(const QString &text);
};

} // namespace ado::sqlite
