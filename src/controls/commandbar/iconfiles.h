#pragma once

#include <QImage>
#include <QString>

// Icon files of the command bar: names built from the item keys, found in their folder without
// regard to letter case, and pictures decoded once per file.
namespace commandbar {

// The trimmed folder ending in "/" ("\" counts as a separator), or empty.
QString EnsureBackslash(const QString &path);
bool folderExists(const QString &path);
bool fileExists(const QString &path);
// `base` followed by `relative`, each component of `relative` found without regard to case.
QString findPathNoCase(const QString &base, const QString &relative);
// Folder + key + ".png" when both are given and the file exists, else empty.
QString IconFilePath(const QString &folder, const QString &key);
// Folder + key + "_" + state in lower case + ".png" when all are given and it exists, else empty.
QString IconStateFilePath(const QString &folder, const QString &key, const QString &state);
// The picture of an image file of any format Qt reads (decided by its content), or a null image.
// Each file is decoded once and kept while it stays unchanged on disk.
QImage LoadPictureFile(const QString &path);

} // namespace commandbar
