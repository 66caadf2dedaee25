// `platform/shell` — `shell.h`: computer and user names (COMPUTERNAME/USERNAME first;
// upper-casing left to callers), the temporary folder (TEMP, TMP, else `kq-<login>` in the
// system temporary folder, created 0700 and checked to be ours and not a link, else `tmp` in the
// per-user data folder), program and per-user folders. `process.h`: `startProgram` (detached)
// and `runProgram` (waits while processing events; the child runs in its own process group and a
// time-out kills that group only; exit code and output kept); Windows window styles are accepted
// and ignored. `opener.h`: `openDocument` and `shellExecute` through QDesktopServices; tests
// install `OpenRecorder`. `shortcut.h`: desktop shortcuts as `.desktop` launchers, the argument
// string handed over as one argument, an existing file never replaced.

#pragma once

#include <QString>
#include <QStringList>

// The workstation as the program sees it: names, folders, other programs.
namespace shell {

// COMPUTERNAME when set, else the host name. Letter case as found.
QString computerName();
// USERNAME when set, else the login name. Letter case as found.
QString userName();
// TEMP, then TMP, else a private per-user folder created with mode 0700 in the system's
// temporary folder (or in userDataFolder() when someone else holds that name there).
QString tempFolder();

// The folder of the executable, unless another was set (tests, a relocated installation).
QString programFolder();
void setProgramFolder(const QString &folder);
// A file named without a folder (an INI file, a list) is the program folder's. The name, or a
// path ("\" counting as "/"), is found without regard to letter case.
QString programFile(const QString &name);
// A per-user folder for what the program would write beside itself when that is not writable.
QString userDataFolder();
// programFolder() when it can be written to, else userDataFolder().
QString writableProgramFolder();
// Whether this process, as its effective user, may write the file `path` or create files in
// the folder `path`.
bool canWrite(const QString &path);
// A file the program keeps beside itself that an installation may ship in a program folder it
// cannot write (found without regard to letter case): the per-user data folder's copy when
// there is one, else the program folder's. It may not exist.
QString programDataFile(const QString &name);
// The same file about to be written: programDataFile() when that can be written; otherwise
// the per-user data folder's, which starts as a copy of the program folder's file.
QString writableProgramDataFile(const QString &name);

} // namespace shell
