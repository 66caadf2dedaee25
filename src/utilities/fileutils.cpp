#include "utilities/fileutils.h"

#include "platform/text/findfile.h"
#include "settings/globals.h"
#include "utilities/runtime.h"
#include "base/vornutil.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace {

bool isAbsolute(const QString &ruta)
{
    return ruta.startsWith(QLatin1String("\\\\")) || ruta.startsWith(u'/')
        || (ruta.size() > 1 && ruta.at(1) == u':');
}

} // namespace

QString localPath(const QString &ruta)
{
    QString path = ruta;
    path.replace(u'\\', u'/');
    return text::resolvePathNoCase(path);
}

QString RutaAbsoluta(const QString &ruta)
{
    if (ruta.size() <= 2)
        return QString();
    const bool esArchivo = ruta.indexOf(u'.', 1) >= 1;
    if (esArchivo)
        return isAbsolute(ruta) ? ruta : carpetaProgramaConBarra() + ruta;
    return gUtil().CarpetaConBarra(isAbsolute(ruta) ? ruta : carpetaProgramaConBarra() + ruta);
}

bool ExisteArchivo(const QString &ruta)
{
    if (ruta.isEmpty())
        return false;
    const QString path = localPath(ruta);
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

bool VerificaArchivo(const QString &ruta)
{
    return ExisteArchivo(QString(ruta).remove(u'"'));
}

bool CopiaArchivo(const QString &origen, const QString &destino)
{
    if (!VerificaArchivo(origen))
        return false;
    const QString from = localPath(origen);
    const QString to = localPath(destino);
    // Emptying the target first would empty the source too.
    std::error_code error;
    if (std::filesystem::equivalent(QFile::encodeName(from).constData(),
                                   QFile::encodeName(to).constData(), error))
        return true;
    QFile source(from);
    QFile target(to);
    if (!source.open(QIODevice::ReadOnly)
        || !target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Never the whole file in memory: a short first piece, then pieces of 16384 bytes.
    constexpr qint64 block = 32768;
    constexpr qint64 piece = 16384;
    const qint64 length = source.size();
    qint64 size = length % block;
    for (qint64 count = (length / block) * 2 + 1; count > 0; --count, size = piece) {
        const QByteArray bytes = source.read(size);
        if (bytes.size() != size || target.write(bytes) != size)
            return false;
    }
    return true;
}
