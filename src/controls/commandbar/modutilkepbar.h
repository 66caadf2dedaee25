#pragma once

#include <QString>

// What the command bar knows of its surroundings without asking its host: the user, the
// database, values of the command line and of INI files. Keeps nothing between calls.
namespace ModUtilKepBar {

// The shared INI file of the program folder, found there without regard to letter case.
inline const QString kIniFile = QStringLiteral("Zq418mt.ini");

// The trimmed path ending in a separator ("\" counts as one and becomes "/"), or empty.
QString AddPathSeparator(const QString &path);
// USERNAME, else the login name; "DEFAULT" when both are empty.
QString ResolveUserName();
// "@dbname" of the command line, else Qtr_DBNAME, GDBNAME, DBNAME; "DEFAULT" when none is set.
QString ResolveDbName();
// The value given to `key` in the program's parameter string (its arguments joined by blanks).
QString GetCommandLineValue(const QString &key);
// The same, out of the given command line.
QString commandLineValue(const QString &line, const QString &key);
// A bare file name means a file in the program folder; either is found without regard to
// letter case.
QString ResolveIniPath(const QString &fileName);
// As the Windows profile function reads it: `defaultValue` for a missing file, section or key and
// for a key with nothing after its "="; the value as stored otherwise (at most 1023 characters).
QString ReadIniValue(const QString &file, const QString &section, const QString &key,
                     const QString &defaultValue);

} // namespace ModUtilKepBar
