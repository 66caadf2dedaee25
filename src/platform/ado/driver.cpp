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
    if (errors)
        errors->append(error);
    throw Exception(error);
}

QList<ResultSet> Driver::callProcedure(const QString &name, const QVariantList &parameters,
                                       int timeoutSeconds, QList<Error> *errors)
{
    QString marks;
    for (qsizetype i = 0; i < parameters.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return executeQuery(QStringLiteral("{call %1(%2)}").arg(name, marks), parameters,
                        timeoutSeconds, errors);
}

qint64 Driver::executeWithRow(const QString &sql, const RowStore &rows, qsizetype row,
                              const QVector<int> &fields, QList<Error> *errors)
{
    QVariantList parameters;
    parameters.reserve(fields.size());
    for (int f : fields)
        parameters.append(rows.value(row, f));
    return executeWithParameters(sql, parameters, errors);
}

QStringList Driver::views(QList<Error> *)
{
    return QStringList();
}

QStringList Driver::savepointStatements() const
{
    return {QStringLiteral("SAVEPOINT kq_one_row"), QStringLiteral("ROLLBACK TO kq_one_row"),
            QStringLiteral("RELEASE kq_one_row")};
}

qint64 Driver::executeOnOneRow(const QString &sql, const QVariantList &parameters,
                               QList<Error> *errors)
{
    const QStringList savepoint = savepointStatements();
    executeWithParameters(savepoint.at(0), {}, errors);
    qint64 n = 0;
    try {
        n = executeWithParameters(sql, parameters, errors);
    } catch (...) {
        executeWithParameters(savepoint.at(1), {}, errors);
        executeWithParameters(savepoint.at(2), {}, errors);
        throw;
    }
    if (n > 1)
        executeWithParameters(savepoint.at(1), {}, errors);
    executeWithParameters(savepoint.at(2), {}, errors);
    return n;
}

} // namespace ado
