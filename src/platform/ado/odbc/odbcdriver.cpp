/*
 * Hands out an OdbcConnection as a general Driver, owned by the caller.
 */
#include "platform/ado/odbc/odbcdriver.h"

#include "platform/ado/odbc/odbcconnection.h"

namespace ado {

std::unique_ptr<Driver> makeOdbcDriver()
{
    return std::make_unique<odbc::OdbcConnection>();
}

} // namespace ado
