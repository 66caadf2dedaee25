#include "printing/voucherdata/cargaarchivo.h"

#include "platform/ado/field.h"

#include <QFile>

#include <exception>

void CargaArchivoEnCampo(ado::Field &campo, const QString &archivo)
{
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    f.close();
    if (bytes.isEmpty())
        return;
    try {
        campo.setValue(bytes);
    } catch (const std::exception &) {
    }
}

void CargaArchivoEnCampoPorBloques(ado::Field &campo, const QString &archivo)
{
    constexpr qint64 bloque = 1024;
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const qint64 largo = f.size();
    try {
        const qint64 primero = largo % bloque;
        if (primero > 0)
            campo.appendChunk(f.read(primero));
        for (qint64 i = 0; i < largo / bloque; ++i)
            campo.appendChunk(f.read(bloque));
    } catch (const std::exception &) {
    }
}
