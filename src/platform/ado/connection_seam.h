#pragma once

#include "platform/ado/connection.h"

namespace ado {

// Tests wrap the engines (a connection that breaks on demand); nullptr restores the default.
void setDriverFactory(Connection::DriverFactory factory);

} // namespace ado
