#pragma once

#include <QString>

namespace text {

// The path of the entry of `folder` whose name equals `name` without regard to letter case (the
// exact spelling wins when both exist). `name` may hold several components ("thumbs0/A.JPG"),
// each resolved in turn. When nothing matches, folder + "/" + name as given, so that a file
// about to be created keeps the caller's spelling.
QString findFileNoCase(const QString &folder, const QString &name);

// `path` ("\" counting as "/") with every component that does not exist as spelled resolved
// inside its folder through findFileNoCase.
QString resolvePathNoCase(const QString &path);

} // namespace text
