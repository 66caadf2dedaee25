#pragma once

#include <QString>

// The skin files of the family cannot be read here: each skin is a Qt style sheet of ours,
// kept in the Styles folder beside the name the family gives it ("Styles\Vista.cjstyles" is
// "Styles/Vista.qss"; the folder skin "Styles\iTunes" with its colour file "Normalitunes.ini"
// is "Styles/iTunes/Normalitunes.qss").
namespace skin {

// The style sheet that stands for the skin at `path` (a file, or a folder when `colourFile` is
// given), found without regard to letter case; "\" counts as "/".
QString styleSheetPath(const QString &path, const QString &colourFile = QString());

// The style sheet's text; empty when there is none.
QString readStyleSheet(const QString &file);

} // namespace skin
