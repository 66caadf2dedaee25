#pragma once

#include <QString>

// The embedded engine's database file, looked at before the engine opens it: the engine takes
// an empty file for a new database and writes into it, and names a file it may not read as
// read-only.
namespace archivobase {

// Why `archivo` cannot serve as the program's database, in the program's words and naming the
// file; empty when nothing stands in the way (a missing file is the engine's to report).
QString problema(const QString &archivo);

// Why the program may read `archivo` but not write it (the file, or the folder where the
// engine keeps its journal beside it, is read-only for this user), in the program's words and
// naming the path; empty when it may be written.
QString soloLectura(const QString &archivo);

} // namespace archivobase
