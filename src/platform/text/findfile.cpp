#include "platform/text/findfile.h"

#include <QDir>
#include <QFileInfo>

namespace text {

namespace {

// The spelling of `name` found in `dir`, or an empty text.
QString entryNoCase(const QDir &dir, const QString &name)
{
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                              | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString findFileNoCase(const QString &folder, const QString &name)
{
    const QDir base(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    QDir dir = base;
    QStringList found;
    for (const QString &part : parts) {
        const QString entry = entryNoCase(dir, part);
        if (entry.isEmpty())
            return base.filePath(name);
        found << entry;
        dir.setPath(dir.filePath(entry));
    }
    return base.filePath(found.join(u'/'));
}

QString resolvePathNoCase(const QString &path)
{
    const QString slashed = QString(path).replace(u'\\', u'/');
    if (slashed.startsWith(u'/'))
        return findFileNoCase(QStringLiteral("/"), slashed.mid(1));
    return findFileNoCase(QString(), slashed);
}

} // namespace text
