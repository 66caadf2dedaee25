#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/types.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace ado {

struct CommandData;

// An ADO command: a statement with '?' parameters or a stored procedure with its input
// parameters, run on a connection. Its result is a read-only recordset (closed when the
// command returns no rows). A handle: copies share one command.
class Command
{
public:
    Command();

    Connection activeConnection() const;
    void setActiveConnection(const Connection &connection);
    QString commandText() const;
    void setCommandText(const QString &text);
    int commandType() const;              // adCmdText unless set
    void setCommandType(int type);
    int commandTimeout() const;           // 30 unless set
    void setCommandTimeout(int seconds);

    // CreateParameter + Parameters.Append for an input parameter; values go in order.
    void appendParameter(const QString &name, int type, qint32 size, const QVariant &value);
    int parameterCount() const;
    QVariant parameterValue(int index) const;
    void setParameterValue(int index, const QVariant &value);
    // By name, without regard to case ("@Campo"); missing: ItemNotFound.
    void setParameterValue(const QString &name, const QVariant &value);

    Recordset execute(qint32 *recordsAffected = nullptr);

private:
    std::shared_ptr<CommandData> d;
};

} // namespace ado
