#pragma once

#include "platform/ado/connection.h"
#include "platform/ado/driver.h"
#include "platform/ado/exception.h"

// What a Connection handle shares; also read by recordsets and commands. Not for the program.
namespace ado {

struct ConnectionData
{
    QString connectionString;
    int connectionTimeout = 15;
    int commandTimeout = 30;
    int cursorLocation = adUseServer;
    int isolationLevel = adXactReadCommitted;
    QString defaultDatabase;    // while closed
    int transactionLevel = 0;
    std::unique_ptr<Driver> driver;
    Errors errors;

    // The engine of an open connection, its lock wait set to the command time-out; 3709 when
    // there is none.
    Driver &openDriver(int closedError = errc::ConnectionUnusable);
    // The level drops to 0 when the engine has no transaction open any more (it rolled one
    // back itself after a failure, or a failed commit ended it).
    void followEngineTransaction();

    // ADO refuses an empty or blank command text (0x80040E0C) before any engine sees it.
    void requireCommandText(const QString &text);

    // Runs one engine call as an operation: the error list is cleared first and receives
    // every diagnostic of the call, also when it throws.
    template <typename F>
    auto call(F &&f) -> decltype(f(static_cast<QList<Error> *>(nullptr)))
    {
        errors.clear();
        QList<Error> list;
        struct Keep
        {
            Errors &errors;
            QList<Error> &list;
            ~Keep()
            {
                // Read-only: a writable walk would allocate for the usual empty list.
                for (const Error &e : std::as_const(list))
                    errors.append(e);
            }
        } keep{errors, list};
        return f(&list);
    }
};

// RecordsAffected of a batch: the rows its statements changed, -1 when none changes rows.
qint32 totalRecordsAffected(const QList<ResultSet> &results);

} // namespace ado
