#pragma once

#include "platform/ado/driver.h"
#include "platform/ado/odbc/odbctypes.h"

#include <QList>
#include <QVariant>
#include <QVector>

#include <sql.h>

#include <optional>

namespace ado::odbc {

class OdbcDiagnostics;

// Reads the current result of a statement: its columns and, fetched to the end, its rows.
// Long texts and binaries come in chunks, whatever their size.
class OdbcResultReader
{
public:
    OdbcResultReader(SQLHSTMT statement, const OdbcDiagnostics &diagnostics,
                     QList<Error> *errors);

    // Zero columns: the result is a row count.
    int columnCount();
    QList<ColumnInfo> describeColumns();
    RowStore fetchRows();

private:
    QString textAttribute(SQLUSMALLINT column, SQLUSMALLINT field);
    SQLLEN numberAttribute(SQLUSMALLINT column, SQLUSMALLINT field);
    QVariant value(SQLUSMALLINT column, ValueKind kind);
    bool fixedValue(SQLUSMALLINT column, SQLSMALLINT cType, void *buffer, SQLLEN size);
    QVariant textValue(SQLUSMALLINT column);
    QVariant binaryValue(SQLUSMALLINT column);
    std::optional<QByteArray> longValue(SQLUSMALLINT column, SQLSMALLINT cType);
    QVariant decimalValue(SQLUSMALLINT column, bool currency, int scale);
    void check(SQLRETURN rc);

    SQLHSTMT m_statement;
    const OdbcDiagnostics &m_diagnostics;
    QList<Error> *m_errors;
    QList<ColumnType> m_types;
    QList<int> m_scales;
};

} // namespace ado::odbc
