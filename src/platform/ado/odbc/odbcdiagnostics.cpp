/*
 * Turns the diagnostic records ODBC keeps on a handle into ADO errors, and a failed return code
 * into an exception. check reads the records, appends them to the caller's list and then lets
 * raise choose the one to throw. Each record goes through translate, which settles the SQL state
 * first, then the native number from it, then the ADO number from both. Call check straight after
 * the ODBC call it judges, since the next call on the same handle replaces the records.
 */
#include "platform/ado/odbc/odbcdiagnostics.h"

#include "platform/ado/exception.h"
#include "platform/ado/odbc/odbchandle.h"
#include "platform/ado/odbc/odbctext.h"

#include <sqlext.h>

#include <vector>

namespace ado::odbc {

namespace {

const QString kSource = QStringLiteral("ODBC");
// The literal is above the range of a signed 32-bit integer; the cast keeps its bits and gives
// -2147217871, the signed form in which such codes are compared.
constexpr qint32 kQueryTimeout = qint32(0x80040E31); // DB_E_ABORTLIMITREACHED

bool isWarning(const Error &error)
{
    return error.sqlState.startsWith(QLatin1String("01"));
}

// FreeTDS reports some failures of the link by its own message numbers, under a general or
// even a warning state: connection failed, read failed, write failed, cannot connect,
// unexpected end of the stream.
bool isFreeTdsLinkFailure(qint32 native)
{
    return native == 20002 || native == 20004 || native == 20006 || native == 20009
           || native == 20017;
}

// Servers other than SQL Server: the SQL Server number for a standard SQL state.
qint32 nativeForState(const QString &state, const QString &message, qint32 native)
{
    const QString text = message.toLower();
    if (state == QLatin1String("42S02"))
        return native::NoSuchTable;
    if (state == QLatin1String("42S22"))
        return native::NoSuchColumn;
    if (state == QLatin1String("42000") || state == QLatin1String("37000")
        || state == QLatin1String("42601"))
        return native::Syntax;
    if (state == QLatin1String("22018") || state == QLatin1String("22005"))
        return native::Conversion;
    if (state == QLatin1String("22001"))
        return native::Truncation;
    // Class 23 covers all constraint failures, so the wording decides. "NOT NULL constraint
    // failed" stops at the first test, "FOREIGN KEY constraint failed" at the second, and any
    // other text counts as a duplicate key.
    if (state.startsWith(QLatin1String("23"))) {
        if (text.contains(QLatin1String("null")))
            return native::NullNotAllowed;
        if (text.contains(QLatin1String("foreign")) || text.contains(QLatin1String("reference")))
            return native::ReferenceConflict;
        return native::DuplicateKey;
    }
    // SQLite's driver reports every engine failure as a general error: its message tells.
    static const struct { const char *text; qint32 native; } messages[] = {
        {"no such table", native::NoSuchTable},
        {"no such column", native::NoSuchColumn},
        {"syntax error", native::Syntax},
        {"not null constraint", native::NullNotAllowed},
        {"unique constraint", native::DuplicateKey},
        {"foreign key constraint", native::ReferenceConflict},
        {"datatype mismatch", native::Conversion},
    };
    // The first entry found wins. The message was lowered above, so new entries must be in lower
    // case to match.
    for (const auto &entry : messages) {
        if (text.contains(QLatin1String(entry.text)))
            return entry.native;
    }
    return native;
}

// The ADO error number a provider gives for the failure.
qint32 numberFor(const QString &state, qint32 native)
{
    // A lost link is tested before everything else, so no later rule can give it a more specific
    // number.
    if (state.startsWith(QLatin1String("08")) || native == native::BrokenConnection)
        return errc::Fail;
    if (state == QLatin1String("HYT00") || state == QLatin1String("HYT01"))
        return kQueryTimeout;
    // The native number outranks the state because it is more exact: state 42000 with
    // native::Conversion gives CantConvertValue, where the state alone would give ErrorsInCommand.
    switch (native) {
    case native::NoSuchTable:
        return errc::NoTable;
    case native::NullNotAllowed:
    case native::ReferenceConflict:
    case native::DuplicateKey:
    case native::DuplicateKeyIndex:
        return errc::IntegrityViolation;
    case native::Conversion:
    case native::ConversionFailed:
        return errc::CantConvertValue;
    case native::Syntax:
    case native::NoSuchColumn:
        return errc::ErrorsInCommand;
    case native::Truncation:
        return errc::DataOverflow;
    default:
        break;
    }
    if (state.startsWith(QLatin1String("23")))
        return errc::IntegrityViolation;
    // This has to precede the "42" prefix test, which would also match 42S02.
    if (state == QLatin1String("42S02"))
        return errc::NoTable;
    if (state.startsWith(QLatin1String("42")) || state == QLatin1String("37000"))
        return errc::ErrorsInCommand;
    return errc::Fail;
}

} // namespace

QList<Error> OdbcDiagnostics::read(SQLSMALLINT handleType, SQLHANDLE handle) const
{
    QList<Error> records;
    // An empty list makes raise fall back on its fixed text.
    if (handle == SQL_NULL_HANDLE)
        return records;
    // ODBC numbers records from 1; the loop ends at the first number that yields no record.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> message(1024);
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native,
                                      message.data(), SQLSMALLINT(message.size()), &length);
        // The length excludes the terminator. A message of 1500 characters does not fit the 1024
        // buffer, so it grows to 1501 and the same record is read again; reading does not use a
        // record up.
        if (rc == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(message.size())) {
            message.resize(size_t(length) + 1);
            rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(),
                                SQLSMALLINT(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        // The reported length can exceed what was stored, so it is capped at the buffer less its
        // terminator.
        const qsizetype shown = qMin<qsizetype>(length, qsizetype(message.size()) - 1);
        records.append(translate(fromWide(state, 5), native, fromWide(message.data(), shown)));
    }
    return records;
}

QList<Error> OdbcDiagnostics::read(const OdbcHandle &handle) const
{
    return read(handle.type(), handle.get());
}

void OdbcDiagnostics::check(SQLRETURN rc, const OdbcHandle &handle, QList<Error> *errors) const
{
    check(rc, handle.type(), handle.get(), errors);
}

void OdbcDiagnostics::check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle,
                            QList<Error> *errors) const
{
    // SQL_NO_DATA is no failure: a fetch returns it after the last row. A caller that cares must
    // test the code itself.
    if (rc == SQL_SUCCESS || rc == SQL_NO_DATA)
        return;
    const QList<Error> records = read(handleType, handle);
    // The list may be null. It is filled before anything is thrown, so the caller keeps every
    // record although the exception carries only one.
    if (errors)
        errors->append(records);
    if (rc == SQL_SUCCESS_WITH_INFO)
        return;
    raise(records);
}

void OdbcDiagnostics::raise(const QList<Error> &records) const
{
    // Drivers may put warnings ahead of the real failure: with 01000 followed by 42S02, the second
    // is thrown. If all are warnings the first is used, so this method never returns normally.
    for (const Error &record : records) {
        if (!isWarning(record))
            throw Exception(record);
    }
    if (!records.isEmpty())
        throw Exception(records.first());
    throw Exception(errc::Fail, QStringLiteral("The ODBC driver failed without a diagnostic."),
                    kSource);
}

Error OdbcDiagnostics::translate(const QString &state, qint32 native,
                                 const QString &message) const
{
    Error error;
    error.sqlState = state;
    // The new state steers all that follows: 20004 under 01000 becomes 08S01, hence
    // BrokenConnection and errc::Fail, and raise no longer takes it for a warning.
    if (m_sqlServer && isFreeTdsLinkFailure(native))
        error.sqlState = QStringLiteral("08S01");
    error.source = kSource;
    error.description = message;
    // Replacing an empty or very short text would scatter asterisks through ordinary words. Only
    // the description is changed; nativeForState still gets the message as it came.
    if (m_hidden.size() >= 3)
        error.description.replace(m_hidden, QStringLiteral("****"));
    if (error.sqlState.startsWith(QLatin1String("08")))
        error.nativeError = native::BrokenConnection;
    else if (m_sqlServer)
        error.nativeError = native;
    else
        error.nativeError = nativeForState(state, message, native);
    // Comes last because it needs the final state and native number, not the driver's own.
    error.number = numberFor(error.sqlState, error.nativeError);
    return error;
}

} // namespace ado::odbc
