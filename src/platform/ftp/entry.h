#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace ftp {

// One line of a remote folder's listing: what FTP can tell of an entry.
struct Entry
{
    QString name;
    QByteArray bytes;   // the name as the server sent it
    bool directory = false;
    qint64 size = 0;     // -1: the server gave a size too big to hold
    QDateTime modified; // UTC; invalid when the server gave no time
    bool link = false;  // a symbolic link; `directory` says whether it leads to a folder
    int mode = -1;      // Unix permission bits; -1 when the server gave none
};

} // namespace ftp
