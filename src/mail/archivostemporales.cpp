#include "mail/archivostemporales.h"

#include "base/programfolders.h"
#include "errors/runtimeerror.h"
#include "settings/randomgen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <cmath>

#include <sys/stat.h>
#include <unistd.h>

namespace archivosTemporales {

namespace {

QByteArray ansi(const QString &texto)
{
    QStringEncoder encoder("windows-1252", QStringConverter::Flag::Default);
    QByteArray bytes = encoder.encode(texto);
    return bytes;
}

void escribe(const QString &ruta, const QByteArray &bytes, QIODevice::OpenMode modo)
{
    QFile archivo(ruta);
    if (!archivo.open(modo) || archivo.write(bytes) != bytes.size() || !archivo.flush())
        runtimeerror::raise(runtimeerror::PathFileAccess, ruta);
}

} // namespace

QString GetWindowsTempFolder()
{
    const QString carpeta = carpetaTemporalConBarra() + QStringLiteral("kq-correo");
    const QByteArray nativa = QFile::encodeName(carpeta);
    ::mkdir(nativa.constData(), 0700);
    struct stat datos = {};
    if (::lstat(nativa.constData(), &datos) != 0 || !S_ISDIR(datos.st_mode)
        || datos.st_uid != ::getuid())
        runtimeerror::raise(runtimeerror::PathFileAccess, carpeta);
    if ((datos.st_mode & 0077) != 0)
        ::chmod(nativa.constData(), 0700);
    return carpeta + u'/';
}

QString TempFilePath(const QString &prefix, QString extension)
{
    if (!extension.startsWith(u'.'))
        extension.prepend(u'.');
    const QString carpeta = GetWindowsTempFolder();
    for (int intento = 0; intento < 100; ++intento) {
        const qint64 numero = qint64(std::nearbyint(randomUnit() * 1000000.0));
        const QString ruta = carpeta + prefix + u'_'
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) + u'_'
            + QString::number(numero) + extension;
        QFile archivo(ruta);
        if (archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return ruta;
    }
    runtimeerror::raise(runtimeerror::PathFileAccess, carpeta);
}

void SaveUtf8(const QString &FilePath, const QString &texto)
{
    escribe(FilePath, QByteArray("\xEF\xBB\xBF") + texto.toUtf8(),
            QIODevice::WriteOnly | QIODevice::Truncate);
}

void AppendLogFile(const QString &logPath, const QString &texto)
{
    const QString linea = QDateTime::currentDateTime().toString(
                              QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        + QStringLiteral(" | ") + texto + QStringLiteral("\r\n");
    escribe(logPath, ansi(linea), QIODevice::WriteOnly | QIODevice::Append);
}

QString ColorARGB(const QString &Color)
{
    bool ok = false;
    const qint64 numero = Color.trimmed().toLongLong(&ok);
    if (!ok)
        runtimeerror::raise(runtimeerror::TypeMismatch);
    const QString digitos = QStringLiteral("00000") + QString::number(quint64(numero), 16).toUpper();
    const QString bgr = digitos.right(6);
    return u'#' + bgr.mid(4, 2) + bgr.mid(2, 2) + bgr.mid(0, 2);
}

} // namespace archivosTemporales
