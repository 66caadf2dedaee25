#pragma once

#include "platform/ftp/entry.h"

#include <QByteArray>
#include <QList>

namespace ftp {

// Names keep the bytes the server sent (`Entry::bytes`) and read as RemoteNames reads them.

// Machine listings (MLSD, RFC 3659): "fact=value;…; name" per line, "unix.mode" giving the
// mode. "." and ".." (cdir, pdir) are left out.
QList<Entry> parseMlsd(const QByteArray &listing);

// LIST output in the two forms servers give: Unix ("drwxr-xr-x 2 u g 4096 Jan 01 12:00 name",
// with or without the group, English or Spanish month names, or ISO dates) and MS-DOS
// ("01-31-24  10:30AM  <DIR>  name", 12- or 24-hour times, sizes with or without grouping).
// The name is what follows exactly one blank after the date (Unix) or the size field (MS-DOS),
// so that names beginning with blanks keep them; after an MS-DOS "<DIR>" the usual ten blanks,
// or every blank where the line is padded otherwise. Unix permissions give the mode. Lines of
// neither form are left out and counted in `unreadable` ("total N" is not counted). `now`
// supplies the year of Unix lines that give a time instead of one.
QList<Entry> parseList(const QByteArray &listing,
                       const QDateTime &now = QDateTime::currentDateTimeUtc(),
                       int *unreadable = nullptr);

} // namespace ftp
