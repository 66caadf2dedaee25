#pragma once

#include <QString>

// Paths and files as the family's programs spell them: "\" is a folder separator and file names
// are found without regard to letter case.

// A path completed against the program folder: a relative file path (one holding a "." after
// its first character) is put after the folder; a folder path comes back ending with its
// separator. Absolute paths ("\\server", "C:…", "/…") stay as given; two characters or fewer
// give "".
QString RutaAbsoluta(const QString &ruta);

// True when the file can be opened for reading; any failure (missing, a folder, empty path,
// no access) gives false.
bool ExisteArchivo(const QString &ruta);
// ExisteArchivo after every double quote of the path is removed.
bool VerificaArchivo(const QString &ruta);
// Copies the bytes unchanged, creating or emptying the target; false when the source does not
// exist (nothing is created) or the copy fails (what was written stays). A target that is the
// source itself (under any spelling) is left as it is and counts as copied.
bool CopiaArchivo(const QString &origen, const QString &destino);

// The path as this system opens it: "\" turned into "/", the last component found without
// regard to letter case.
QString localPath(const QString &ruta);
