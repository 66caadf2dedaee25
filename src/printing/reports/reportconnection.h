#pragma once

#include "platform/ado/connection.h"

#include <QString>

// The hop connection → logon text (`gCadenaODBC()`) → this connection is the print class's
// contract: reports are handed a logon text, as the family's print library takes one.
// The open database connection that a report logon text ("DSN=base; UID=…; PWD=…") names:
// the session connection whose database is that data source; the main one when the text
// names none. The text is only read here, never kept, logged or shown. Throws when the named
// database is not open.
ado::Connection conexionDelReporte(const QString &logon);
