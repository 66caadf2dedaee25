#include "platform/ado/sqlite/sqlitefilesystem.h"
#include "platform/ado/sqlite/sqlitefilesystem_seam.h"

#include <QFileInfo>

#include <sys/vfs.h>

namespace ado::sqlite::filesystem {

namespace {

long long statfsType(const QString &folder)
{
    struct statfs info {};
    if (::statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return 0;
    return static_cast<long long>(info.f_type);
}

TypeReader &typeReader()
{
    static TypeReader reader;
    return reader;
}

} // namespace

QString networkFileSystem(const QString &file)
{
    const QString folder = QFileInfo(file).absolutePath();
    const long long type = typeReader() ? typeReader()(folder) : statfsType(folder);
    // The magic numbers of linux/magic.h and the CIFS/SMB2 clients.
    switch (static_cast<unsigned long>(type) & 0xFFFFFFFFUL) {
    case 0x6969UL:
        return QStringLiteral("NFS");
    case 0x517BUL:
    case 0xFF534D42UL:
    case 0xFE534D42UL:
        return QStringLiteral("SMB/CIFS");
    case 0x5346414FUL:
        return QStringLiteral("AFS");
    case 0x00C36400UL:
        return QStringLiteral("Ceph");
    case 0x01021997UL:
        return QStringLiteral("9P");
    default:
        return QString();
    }
}

void setTypeReader(TypeReader reader)
{
    typeReader() = std::move(reader);
}

} // namespace ado::sqlite::filesystem
