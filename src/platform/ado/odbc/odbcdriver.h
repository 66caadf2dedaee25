// ODBC engine (`platform/ado/odbc`): unixODBC with wide calls. SQL Server through FreeTDS
// (`DRIVER={FreeTDS}`, or the name in `KQ_SQLSERVER_ODBC_DRIVER`), TDS 7.4, UTF-8 client
// charset; `host\instance`, `host,port` and `host:port` become SERVER/PORT. Oracle through the
// driver named in `KQ_ORACLE_ODBC_DRIVER`. A text with `Driver=`/`DSN=` passes its own
// attributes on. Batches return every result in order through SQLMoreResults. Class 08 states
// and FreeTDS's own link-failure numbers become state 08S01 with native 11. Long values are read
// in 32 KB chunks; money and decimals with up to 4 places come back as `text::Currency`. FreeTDS
// gives no base table, so a plain one-table SELECT takes its table from the query text and its
// key from the catalog. Drivers are registered by `scripts/register-odbc.sh`; tests stand in for
// SQL Server with a small TDS server on 127.0.0.1.

#pragma once

#include <memory>

namespace ado {

class Driver;

// The ODBC engine: SQL Server through FreeTDS, Oracle through the driver named by a setting,
// or any ODBC driver a connection text names.
std::unique_ptr<Driver> makeOdbcDriver();

} // namespace ado
