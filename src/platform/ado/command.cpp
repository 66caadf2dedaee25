/*
 * Holds a command's text, type, timeout and parameters, and runs it through the connection's
 * driver. Copies of a Command share one CommandData, so a change through one shows in the others.
 * A connection must be set before execute, which picks the driver call and wraps the results in a
 * Recordset.
 */
#include "platform/ado/command.h"

#include "platform/ado/connectiondata.h"

namespace ado {

struct CommandData
{
    Connection connection;
    bool hasConnection = false;
    QString text;
    int type = adCmdText;
    int timeout = 30;
    // Runs parallel to values: appendParameter extends both, so an index means the same parameter
    // in each.
    QStringList names;
    QVariantList values;
};

Command::Command()
    : d(std::make_shared<CommandData>())
{}

Connection Command::activeConnection() const { return d->connection; }

void Command::setActiveConnection(const Connection &connection)
{
    d->connection = connection;
    d->hasConnection = true;
}

QString Command::commandText() const { return d->text; }
void Command::setCommandText(const QString &text) { d->text = text; }
int Command::commandType() const { return d->type; }
void Command::setCommandType(int type) { d->type = type; }
int Command::commandTimeout() const { return d->timeout; }
void Command::setCommandTimeout(int seconds) { d->timeout = seconds; }

// The type and size are ignored; the driver receives only the values, in the order appended.
void Command::appendParameter(const QString &name, int, qint32, const QVariant &value)
{
    d->names.append(name);
    d->values.append(value);
}

int Command::parameterCount() const { return int(d->values.size()); }

QVariant Command::parameterValue(int index) const
{
    if (index < 0 || index >= d->values.size())
        throw Exception(errc::ItemNotFound, QStringLiteral("Item cannot be found in the "
                                                           "collection corresponding to the "
                                                           "requested name or ordinal."),
                        QStringLiteral("ADO"));
    return d->values.at(index);
}

void Command::setParameterValue(int index, const QVariant &value)
{
    // Called only for its range check, which throws ItemNotFound before the list is touched.
    parameterValue(index);
    d->values[index] = value;
}

void Command::setParameterValue(const QString &name, const QVariant &value)
{
    // With duplicate names, only the first match is changed.
    for (qsizetype i = 0; i < d->names.size(); ++i) {
        if (d->names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            d->values[i] = value;
            return;
        }
    }
    // Index -1 is always out of range, so a missing name raises the same error as a bad index.
    parameterValue(-1);
}

Recordset Command::execute(qint32 *recordsAffected)
{
    if (!d->hasConnection)
        throw Exception(errc::ConnectionUnusable,
                        QStringLiteral("The connection cannot be used to perform this "
                                       "operation. It is either closed or invalid in this "
                                       "context."),
                        QStringLiteral("ADO"));
    ConnectionData &c = *d->connection.d;
    Driver &driver = c.openDriver();
    c.requireCommandText(d->text);
    QList<ResultSet> results = c.call([&](QList<Error> *errors) {
        // A stored procedure takes this path even without parameters; any other type runs as a
        // statement, and values decide between execute and executeQuery.
        if (d->type == adCmdStoredProc)
            return driver.callProcedure(d->text, d->values, d->timeout, errors);
        if (d->values.isEmpty())
            return driver.execute(d->text, d->timeout, errors);
        return driver.executeQuery(d->text, d->values, d->timeout, errors);
    });
    // The total must be taken before the results are moved into the recordset below.
    if (recordsAffected)
        *recordsAffected = totalRecordsAffected(results);
    return Recordset::fromResults(d->connection.d, std::move(results), d->text);
}

} // namespace ado
