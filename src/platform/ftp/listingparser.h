#pragma once

#include "platform/ftp/entry.h"

#include <QByteArray>
#include <QList>

namespace ftp {

// Machine listings (MLSD, RFC 3659): "fact=value;…; name" per line. "." and ".." (cdir, pdir)
// are left out.
QList<Entry> parseMlsd(const QByteArray &listing);

// LIST output in the two forms servers give: Unix ("drwxr-xr-x 2 u g 4096 Jan 01 12:00 name")
// and Windows ("01-31-24  10:30AM  <DIR>  name"). Lines of neither form are left out. `now`
// supplies the year of Unix lines that give a time instead of one.
QList<Entry> parseList(const QByteArray &listing,
                       const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace ftp
