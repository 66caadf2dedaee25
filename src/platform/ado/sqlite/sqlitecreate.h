#pragma once

#include <QString>
#include <QStringList>

// Creating database files for the SQLite engine from SQL scripts (the schema, demo rows).
namespace ado::sqlite {

// The *.sql files directly in `folder`, in file-name order; none when it does not exist.
QStringList scriptsIn(const QString &folder);

// Creates `file` (it must not exist) and runs the scripts in order, in one transaction, on a
// connection that knows the engine's collation and functions, then adds the length checks
// (addLengthChecks). Throws ado::Exception naming the script that failed; no file is left
// behind then.
void createDatabase(const QString &file, const QStringList &scripts);

} // namespace ado::sqlite
