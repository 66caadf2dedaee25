#pragma once

#include <QString>

// The send form's small file operations: its temporary folder, unique temporary files, UTF-8
// and ANSI text files, time-stamped log lines, and HTML colours.
namespace archivosTemporales {

// A folder only this user can enter (0700), inside the user's temporary folder, ending in "/".
// Raises run-time error 75 when it cannot be made private.
QString GetWindowsTempFolder();
// prefix + "_" + yyyyMMdd_hhmmss + "_" + random 0..1000000 + extension (a "." put in front
// when missing), in GetWindowsTempFolder(). The file is created empty and exclusively, so no
// other process can have placed a file or link there; a name taken draws another number.
QString TempFilePath(const QString &prefix, QString extension);
// The text as UTF-8 with a byte-order mark, replacing the file. Failures are raised.
void SaveUtf8(const QString &FilePath, const QString &texto);
// "yyyy-MM-dd hh:mm:ss | " + the text + CR LF, appended in Windows-1252. Failures are raised.
void AppendLogFile(const QString &logPath, const QString &texto);
// A colour number (0x00BBGGRR) as "#RRGGBB"; its last six hexadecimal digits only.
QString ColorARGB(const QString &Color);

} // namespace archivosTemporales
