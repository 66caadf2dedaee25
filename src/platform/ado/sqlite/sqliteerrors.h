#pragma once

#include "platform/ado/types.h"

#include <QList>
#include <QString>

struct sqlite3;

namespace ado::sqlite {

inline constexpr char errorSource[] = "SQLite";

// The entries SQL Server would put in the error list for SQLite's failure `code` (extended)
// with `message`: SQL state, native number in SQL Server's numbering, ADO number. A constraint
// failure is followed by "The statement has been terminated." as SQL Server reports it.
QList<Error> mapError(sqlite3 *db, int code, const QString &message);

// One entry built by the engine itself (a missing database, a missing procedure...).
Error engineError(qint32 number, const QString &sqlState, qint32 nativeError,
                  const QString &description);

// SQL Server's 191: a statement nested deeper than the engine reads.
Error nestedTooDeeply();

} // namespace ado::sqlite
