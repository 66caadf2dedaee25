#pragma once

#include <QString>

namespace text {

// The path of the entry of `folder` whose name equals `name` without regard to letter case (the
// exact spelling wins when both exist). When none exists, folder + "/" + name as given, so that a
// file about to be created keeps the caller's spelling.
QString findFileNoCase(const QString &folder, const QString &name);

// `path` with its last component resolved inside its folder through findFileNoCase.
QString resolvePathNoCase(const QString &path);

} // namespace text
