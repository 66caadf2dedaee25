#include "database/archivobase.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace archivobase {

namespace {

// Why this user may not reach `camino` for `modo` (R_OK, W_OK), as errno tells it; 0 when he
// may. Asked of the kernel without opening the file: closing a file the engine has open would
// drop the locks it holds on it.
int sinAcceso(const QString &camino, int modo)
{
    return faccessat(AT_FDCWD, QFile::encodeName(camino).constData(), modo, AT_EACCESS) == 0
               ? 0
               : errno;
}

} // namespace

QString problema(const QString &archivo)
{
    const QFileInfo info(archivo);
    if (archivo.isEmpty() || !info.isFile())
        return QString();
    const QString ruta = info.absoluteFilePath();
    if (const int causa = sinAcceso(ruta, R_OK)) {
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
    const auto escribible = [](const QString &camino) { return sinAcceso(camino, W_OK) == 0; };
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
