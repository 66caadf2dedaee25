#pragma once

#include "platform/ado/types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// A database server that breaks on demand: while it lives, every connection opened goes
// through a wrapper around the real engine (ado::Connection::createDefaultDriver) that can
// drop the connection with SQL Server's "broken connection" (native error 11, SQL state 08S01)
// or fail one execution with any error. Restores the default engine when it ends.
class FaultInjection
{
public:
    FaultInjection();
    ~FaultInjection();
    FaultInjection(const FaultInjection &) = delete;
    FaultInjection &operator=(const FaultInjection &) = delete;

    // The server goes away: opens fail, and an open connection breaks at its next call.
    void serverDown();
    // The server is back; broken connections stay broken until they are reopened.
    void serverUp();
    bool isDown() const;
    // The next `count` executions drop their connection (the server itself stays up).
    void dropNextExecutions(int count = 1);
    // The next execution, or the next open, fails with `error` (its number is also the thrown
    // number).
    void failNextExecution(const ado::Error &error);
    void failNextOpen(const ado::Error &error);

    // Called at every open attempt, before it succeeds or fails (tests look at windows then).
    void onOpen(std::function<void()> callback);
    // Called with each text `execute` sends (those executed() lists) before it reaches the
    // server: another workstation's write can come in between.
    void onExecute(std::function<void(const QString &sql)> callback);

    // What reached the server.
    int opens() const;          // open attempts, failed ones included
    QStringList openTexts() const;   // each attempt's connection text, password masked
    int executions() const;     // execute attempts, failed ones included
    QStringList executed() const;

    // The entry a dropped connection leaves in the error list.
    static ado::Error brokenConnection();

    struct State;

private:
    std::shared_ptr<State> m_state;
};
