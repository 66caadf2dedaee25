#pragma once

#include <QString>

namespace ado {
struct ConnectionInfo;
}

namespace ado::odbc {

// Where a SQL Server text points: "host", "host\instance", "host,port" or "host:port".
struct ServerAddress
{
    QString host;
    int port = 0;          // 0: the driver's default (1433, or the instance's)
    QString instance;
};

ServerAddress parseServerAddress(const QString &server);

// The ODBC connection text for a parsed ADO connection text:
// - SqlServer: the FreeTDS driver (KQ_SQLSERVER_ODBC_DRIVER names another), TDS 7.4, UTF-8;
// - Oracle: the driver KQ_ORACLE_ODBC_DRIVER names, with the data source, user and password;
// - Odbc: the text's own attributes but the provider and the ADO time-out.
// Throws ado::Exception (E_FAIL) when Oracle's driver is not configured.
QString odbcConnectionText(const ConnectionInfo &cinfo);

} // namespace ado::odbc
