#include "database/archivobase.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace archivobase {

QString problema(const QString &archivo)
{
    const QFileInfo info(archivo);
    if (archivo.isEmpty() || !info.isFile())
        return QString();
    const QString ruta = info.absoluteFilePath();
    // Asked of the kernel without opening the file: closing a file the engine has open would
    // drop the locks it holds on it.
    if (faccessat(AT_FDCWD, QFile::encodeName(ruta).constData(), R_OK, AT_EACCESS) != 0) {
        const int causa = errno;
        if (causa == EACCES || causa == EPERM)
            return QStringLiteral("No se puede leer el archivo de la base de datos %1: el "
                                  "usuario no tiene permiso de lectura sobre él.")
                .arg(ruta);
        return QStringLiteral("No se puede leer el archivo de la base de datos %1 (%2).")
            .arg(ruta, qt_error_string(causa));
    }
    if (info.size() == 0)
        return QStringLiteral("El archivo de la base de datos %1 está vacío (0 bytes): no es "
                              "una base de datos. Así lo deja una copia interrumpida o un disco "
                              "lleno; reemplácelo por una copia de resguardo.")
            .arg(ruta);
    return QString();
}

QString soloLectura(const QString &archivo)
{
    const QFileInfo info(archivo);
    if (archivo.isEmpty() || !info.isFile())
        return QString();
    const QString ruta = info.absoluteFilePath();
    const auto escribible = [](const QString &camino) {
        return faccessat(AT_FDCWD, QFile::encodeName(camino).constData(), W_OK, AT_EACCESS) == 0;
    };
    const QString aviso = QStringLiteral("La base de datos %1 se puede leer pero no modificar: "
                                         "%2. Los cambios no se podrán grabar.");
    if (!escribible(ruta))
        return aviso.arg(ruta, QStringLiteral("el archivo es de solo lectura para este usuario"));
    // The engine writes its log and its shared index beside the file; when both are there and
    // may be written, a read-only folder does not stop it.
    const QString carpeta = info.absolutePath();
    const bool registros = escribible(ruta + QStringLiteral("-wal"))
        && escribible(ruta + QStringLiteral("-shm"));
    if (!escribible(carpeta) && !registros)
        return aviso.arg(ruta, QStringLiteral("la carpeta %1 es de solo lectura para este "
                                              "usuario").arg(carpeta));
    return QString();
}

} // namespace archivobase
