/*
 * Locates icon files by item key and state, and loads pictures through a cache that lasts as long
 * as the process. The path functions return an empty string when nothing usable is found, and
 * LoadPictureFile turns that into a null image, so their results can be passed straight on. Only
 * the picture cache is shared state.
 */
#include "controls/commandbar/iconfiles.h"

#include "controls/commandbar/modutilkepbar.h"
#include "platform/text/findfile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace commandbar {

namespace {
struct CachedPicture
{
    QDateTime modified;
    qint64 size = 0;
    QImage image;
};

QString existingFile(const QString &folder, const QString &name)
{
    // The search result is checked again, so a folder that happens to be called "key.png" is not
    // taken for an icon.
    const QString path = text::findFileNoCase(folder, name);
    return fileExists(path) ? path : QString();
}
} // namespace

QString EnsureBackslash(const QString &path)
{
    return ModUtilKepBar::AddPathSeparator(path);
}

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString findPathNoCase(const QString &base, const QString &relative)
{
    QString path = base;
    const QStringList parts =
        QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    // Each step searches inside the path found so far, so the components must be resolved from
    // left to right. Empty ones, as in "a//b", were dropped by the split.
    for (const QString &part : parts)
        path = text::findFileNoCase(path, part);
    return path;
}

QString IconFilePath(const QString &folder, const QString &key)
{
    if (folder.isEmpty() || key.isEmpty())
        return QString();
    return existingFile(folder, key + QStringLiteral(".png"));
}

QString IconStateFilePath(const QString &folder, const QString &key, const QString &state)
{
    if (folder.isEmpty() || key.isEmpty() || state.isEmpty())
        return QString();
    return existingFile(folder, key + u'_' + state.toLower() + QStringLiteral(".png"));
}

QImage LoadPictureFile(const QString &path)
{
    // The cache has no lock, so calls must come from one thread at a time.
    static QHash<QString, CachedPicture> cache;
    const QFileInfo info(path);
    if (!info.isFile())
        return QImage();
    // The absolute path is the key, so relative and absolute spellings of one file share an entry.
    const QString key = info.absoluteFilePath();
    const auto found = cache.constFind(key);
    // Both time and size must match; a difference in either one decodes the file again and
    // replaces its entry.
    if (found != cache.constEnd() && found->modified == info.lastModified()
        && found->size == info.size()) {
        return found->image;
    }
    QImageReader reader(key);
    // The content decides, so a JPEG saved under a .png name still loads.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (!image.isNull())
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A null image is stored too, so an undecodable file is not tried again until it changes on
    // disk.
    cache.insert(key, {info.lastModified(), info.size(), image});
    return image;
}

} // namespace commandbar
