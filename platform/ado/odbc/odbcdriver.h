#pragma once

#include <memory>

namespace ado {

class Driver;

// The ODBC engine: SQL Server through FreeTDS, Oracle through the driver named by a setting,
// or any ODBC driver a connection text names.
std::unique_ptr<Driver> makeOdbcDriver();

} // namespace ado
