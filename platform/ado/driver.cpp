/*
 * Base behaviour for database engines: running a command with parameters is refused with an error
 * naming the engine, and a procedure call is written as call text and passed to executeQuery, so
 * it meets the same refusal unless the engine provides its own.
 */
#include "platform/ado/driver.h"

#include "platform/ado/exception.h"

namespace ado {

QList<ResultSet> Driver::executeQuery(const QString &, const QVariantList &, int,
                                      QList<Error> *errors)
{
    const Error error{errc::NotSupported,
                      QStringLiteral("Commands with parameters are not supported by the %1 "
                                     "engine.").arg(engineName()),
                      engineName(), QStringLiteral("HYC00"), 0};
    // The error goes into the caller's list as well as into the exception.
    if (errors)
        errors->append(error);
    throw Exception(error);
}

QList<ResultSet> Driver::callProcedure(const QString &name, const QVariantList &parameters,
                                       int timeoutSeconds, QList<Error> *errors)
{
    QString marks;
    // Two parameters give {call name(?, ?)}, none gives {call name()}.
    for (qsizetype i = 0; i < parameters.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return executeQuery(QStringLiteral("{call %1(%2)}").arg(name, marks), parameters,
                        timeoutSeconds, errors);
}

QStringList Driver::views(QList<Error> *)
{
    return QStringList();
}

} // namespace ado
