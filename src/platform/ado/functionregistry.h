// Functions of the program's databases (the server holds them as database objects) are not the
// engine's: the program registers them (`ado::registerFunction`: name, argument and result
// types, body) before it opens connections; the SQLite engine adds them to each connection and
// declares them in the schema it hands the rewrite, whose type pass takes the call's type from
// the declared result.

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace ado {

// A function of the program's databases (the server keeps it as a database object), which the
// embedded engine knows only once the program registers it. Arguments arrive converted to their
// declared types (dates as QDateTime), a Null one as a Null QVariant; the declared result type
// is what the statement rewrite takes the call's type to be.
struct ScalarFunction
{
    QString name;
    QStringList argumentTypes;   // declarations, as a column declares its type: "DATETIME"
    QString resultType;
    std::function<QVariant(const QVariantList &arguments)> body;
};

// For every connection opened from now on; a name registered again replaces the first.
void registerFunction(const ScalarFunction &function);
QList<ScalarFunction> registeredFunctions();

} // namespace ado
