#pragma once

#include "platform/ado/types.h"

#include <QByteArray>
#include <QList>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

#include <vector>

namespace ado::odbc {

class OdbcDiagnostics;

// The values of a statement's '?' markers, bound by their type: texts, integers, doubles,
// amounts (as decimals), dates and times, binaries and Null. Holds the buffers the driver
// reads at execution, so it must outlive the execution.
class OdbcParameters
{
public:
    explicit OdbcParameters(const QVariantList &values);

    // Binds every value in order to the prepared statement.
    void bind(SQLHSTMT statement, const OdbcDiagnostics &diagnostics, QList<Error> *errors);

private:
    struct Slot
    {
        QByteArray buffer;
        SQLLEN indicator = 0;
        SQLSMALLINT cType = SQL_C_CHAR;
        SQLSMALLINT sqlType = SQL_VARCHAR;
        SQLULEN columnSize = 1;
        SQLSMALLINT digits = 0;
        bool isNull = false;
    };

    static Slot slotFor(const QVariant &value);
    static void describeNull(SQLHSTMT statement, SQLUSMALLINT number, Slot *slot);

    std::vector<Slot> m_slots;
};

} // namespace ado::odbc
