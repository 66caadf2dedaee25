#pragma once

#include "platform/ado/connection.h"

#include <QString>

// The open database connection that a report logon text ("DSN=base; UID=…; PWD=…") names:
// the session connection whose database is that data source; the main one when the text
// names none. The text is only read here, never kept, logged or shown. Throws when the named
// database is not open.
ado::Connection conexionDelReporte(const QString &logon);
