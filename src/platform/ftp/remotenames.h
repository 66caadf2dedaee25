#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace ftp {

struct Entry;

// Names on a server are bytes. A name that is valid UTF-8 reads as such; any other reads as
// Latin-1, as older servers keep Spanish names, and its bytes are remembered under its full
// path so that every command naming it sends the very bytes the server gave. A name read that
// way that would look like another name of its folder shows its odd bytes as "%XX" instead.
class RemoteNames
{
public:
    // How a name the server sent reads; `utf8` says whether it was valid UTF-8.
    static QString read(const QByteArray &bytes, bool *utf8 = nullptr);

    // Names the entries of a listing of `folder` (an absolute path) from their bytes. The
    // listing replaces what was known of that folder's names.
    void name(const QString &folder, QList<Entry> &entries);
    // A path the server named (PWD, the folder after log-in), read segment by segment.
    QString path(const QByteArray &bytes);
    // The bytes of `path` for a command. A relative path is taken from `base`.
    QByteArray bytes(const QString &path, const QString &base = QString()) const;
    void clear() { m_bytes.clear(); }

private:
    // Full path as shown → the bytes of its last segment, for names that are not UTF-8.
    QHash<QString, QByteArray> m_bytes;
};

} // namespace ftp
