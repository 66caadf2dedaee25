#pragma once

#include "ftp/cdiritem.h"

#include <QList>
#include <QString>

// The listing of a remote folder in the server's order, positions counted from 1. Two names
// that differ only in letter case are both kept: a look-up by name tries the exact name first,
// then ignores case.
class cDirList
{
public:
    // Windows file attribute bits.
    enum Attribute {
        AttrReadOnly = 0x1,
        AttrHidden = 0x2,
        AttrSystem = 0x4,
        AttrDirectory = 0x10,
        AttrArchive = 0x20,
        AttrNormal = 0x80,
        AttrTemporary = 0x100,
        AttrCompressed = 0x800,
        AttrOffline = 0x1000,
    };

    void Add(int lAttrib, const QDateTime &dtCreationTime, const QDateTime &dtLastAccessTime,
             const QDateTime &dtLastWriteTime, qint64 lFileSize, const QString &sFilename);
    void Clear();
    int Count() const { return int(m_items.size()); }
    // Position from 1. Throws std::out_of_range for a position or name not in the list.
    const cDirItem &Item(int index) const;
    const cDirItem &Item(const QString &key) const;
    // The item named `key`, or nullptr.
    const cDirItem *find(const QString &key) const;

    QList<cDirItem>::const_iterator begin() const { return m_items.cbegin(); }
    QList<cDirItem>::const_iterator end() const { return m_items.cend(); }

private:
    QList<cDirItem> m_items;
};
