#pragma once

#include "platform/ado/types.h"

#include <QList>
#include <QString>

#include <sql.h>

namespace ado::odbc {

class OdbcHandle;

// Turns ODBC diagnostics into the error list's entries and the thrown error. Native numbers
// follow SQL Server's: a SQL Server sends its own; other servers' SQL states (and SQLite's
// messages) are translated; a failed link (SQL state class 08) is always 11.
class OdbcDiagnostics
{
public:
    void setSqlServer(bool sqlServer) { m_sqlServer = sqlServer; }
    // A text that must never reach an error text (the password).
    void setHiddenText(const QString &text) { m_hidden = text; }

    // Every diagnostic record of the handle, translated.
    QList<Error> read(SQLSMALLINT handleType, SQLHANDLE handle) const;
    QList<Error> read(const OdbcHandle &handle) const;

    // After a call: warnings go to *errors; a failure goes there too and is thrown.
    void check(SQLRETURN rc, const OdbcHandle &handle, QList<Error> *errors) const;
    void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle,
               QList<Error> *errors) const;

    // Throws the first record that is not a warning (or a general failure when none is).
    [[noreturn]] void raise(const QList<Error> &records) const;

private:
    Error translate(const QString &state, qint32 native, const QString &message) const;

    bool m_sqlServer = false;
    QString m_hidden;
};

} // namespace ado::odbc
