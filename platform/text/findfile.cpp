/*
 * Finds files whose names may differ in letter case from what the caller wrote, by listing the
 * folder and comparing entries.
 */
#include "platform/text/findfile.h"

#include <QDir>
#include <QFileInfo>

namespace text {

QString findFileNoCase(const QString &folder, const QString &name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // Trying the exact spelling first also saves listing the folder.
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                              | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(name);
}

QString resolvePathNoCase(const QString &path)
{
    // Backslashes become slashes so that Windows paths split into folder and name.
    const QFileInfo info(QString(path).replace(u'\\', u'/'));
    return findFileNoCase(info.path(), info.fileName());
}

} // namespace text
