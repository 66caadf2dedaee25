#include "platform/ado/odbc/odbcdriver.h"

#include "platform/ado/driver.h"

namespace ado {

// Placeholder until the ODBC engine lands.
std::unique_ptr<Driver> makeOdbcDriver()
{
    return nullptr;
}

} // namespace ado
