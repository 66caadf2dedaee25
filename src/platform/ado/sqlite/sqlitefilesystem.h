#pragma once

#include <QString>

namespace ado::sqlite {

// The embedded engine's write-ahead log needs every process that uses a file on one computer:
// on a network file system, processes of several computers would corrupt it. This tells the
// network file systems apart by the file system type statfs(2) gives for a folder.
namespace filesystem {

// The name of the network file system that holds `file` ("NFS", "SMB/CIFS"...), empty when
// it lies on a local one (or cannot be told).
QString networkFileSystem(const QString &file);

} // namespace filesystem

} // namespace ado::sqlite
