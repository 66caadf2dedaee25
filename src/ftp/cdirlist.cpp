#include "ftp/cdirlist.h"

#include <stdexcept>

void cDirList::Add(int lAttrib, const QDateTime &dtCreationTime,
                   const QDateTime &dtLastAccessTime, const QDateTime &dtLastWriteTime,
                   qint64 lFileSize, const QString &sFilename)
{
    cDirItem item;
    item.ReadOnly = lAttrib & AttrReadOnly;
    item.Hidden = lAttrib & AttrHidden;
    item.System = lAttrib & AttrSystem;
    item.Directory = lAttrib & AttrDirectory;
    item.Archive = lAttrib & AttrArchive;
    item.Normal = lAttrib & AttrNormal;
    item.Temporary = lAttrib & AttrTemporary;
    item.Compressed = lAttrib & AttrCompressed;
    item.Offline = lAttrib & AttrOffline;
    item.CreationTime = dtCreationTime;
    item.LastAccessTime = dtLastAccessTime;
    item.LastWriteTime = dtLastWriteTime;
    item.FileSize = lFileSize;
    item.Filename = sFilename;
    m_items.append(item);
}

void cDirList::Clear()
{
    m_items.clear();
}

const cDirItem &cDirList::Item(int index) const
{
    if (index < 1 || index > m_items.size())
        throw std::out_of_range("cDirList::Item");
    return m_items.at(index - 1);
}

const cDirItem &cDirList::Item(const QString &key) const
{
    const cDirItem *item = find(key);
    if (!item)
        throw std::out_of_range("cDirList::Item");
    return *item;
}

const cDirItem *cDirList::find(const QString &key) const
{
    for (const cDirItem &item : m_items) {
        if (item.Filename == key)
            return &item;
    }
    for (const cDirItem &item : m_items) {
        if (item.Filename.compare(key, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}
