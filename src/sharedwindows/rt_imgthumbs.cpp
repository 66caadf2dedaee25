#include "sharedwindows/rt_imgthumbs.h"

#include "base/blanks.h"
#include "base/programfolders.h"
#include "errors/passover.h"
#include "errors/runtimeerror.h"
#include "platform/ui/dialogs.h"
#include "utilities/fileutils.h"
#include "sharedwindows/thumbnail.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

struct CajaThumb
{
    const char *carpeta;
    int ancho;
    int alto;
};

// The five fixed thumbnail sizes, in the order they are written.
constexpr CajaThumb cajasFijas[] = {
    {"thumbs0", 20, 24}, {"thumbs1", 60, 80}, {"thumbs2", 100, 120},
    {"thumbs3", 200, 240}, {"thumbs4", 300, 360},
};

// The extension as written, without its dot; "" when the name has none.
QString extension(const QString &archivo)
{
    const QString nombre = QFileInfo(QString(archivo).replace(u'\\', u'/')).fileName();
    const qsizetype punto = nombre.lastIndexOf(u'.');
    return punto < 0 ? QString() : nombre.mid(punto + 1);
}

QString nombreGuardado(const QString &carpeta, const QString &codigo, qint16 indice,
                       const QString &ext)
{
    QString nombre = carpeta + trimBlanks(codigo);
    if (indice != 0)
        nombre += u'_' + QString::number(indice);
    return nombre + u'.' + ext;
}

void creaSiFalta(Steps &steps, const QString &carpeta)
{
    steps.run([&] {
        if (!ExisteCarpeta(carpeta))
            CrearCarpeta(carpeta);
    });
}

bool avisaCopiaFallida(const QString &origen, const QString &destino)
{
    ui::msgBox(QStringLiteral("No se pudo cargar la imagen ") + origen
                   + QStringLiteral("\r\nen ") + destino,
               ui::OkOnly, QCoreApplication::applicationName());
    return false;
}

} // namespace

QString RutaCompletaImg(const QString &Ruta)
{
    return RutaAbsoluta(Ruta);
}

bool GrabarImagenThumbs(QString &Carpeta, const QString &ArchivoOrigen, const QString &Codigo,
                        qint16 Indice, QString &ArchivoDestino, bool AJpg)
{
    Steps steps = passingOver();
    QString ext;
    steps.run([&] { ext = AJpg ? QStringLiteral("jpg") : extension(ArchivoOrigen); });
    steps.run([&] { Carpeta = carpetaConBarra(Carpeta); });
    steps.run([&] { ArchivoDestino = nombreGuardado(Carpeta, Codigo, Indice, ext); });
    bool enSuSitio = false;
    steps.run([&] {
        enSuSitio = ArchivoDestino == ArchivoOrigen
            || trimBlanks(carpetaProgramaConBarra() + ArchivoDestino).toUpper()
                == trimBlanks(ArchivoOrigen).toUpper();
    });
    creaSiFalta(steps, RutaCompletaImg(Carpeta));
    for (const CajaThumb &caja : cajasFijas)
        creaSiFalta(steps, RutaCompletaImg(Carpeta + QLatin1String(caja.carpeta)));
    if (!enSuSitio && !CopiaArchivo(ArchivoOrigen, RutaCompletaImg(ArchivoDestino)))
        return avisaCopiaFallida(ArchivoOrigen, ArchivoDestino);
    QImage imagen;
    steps.run([&] { imagen = leeImagenThumbnail(RutaCompletaImg(ArchivoDestino)); });
    for (const CajaThumb &caja : cajasFijas) {
        steps.run([&] {
            generaThumbnail(imagen, caja.ancho, caja.alto,
                            RutaCompletaImg(Carpeta + QLatin1String(caja.carpeta)) + Codigo
                                + QStringLiteral(".bmp"));
        });
    }
    return true;
}

bool GenerarThumbMedida(const QString &Carpeta, const QString &ArchivoOrigen,
                        const QString &Codigo, qint16 Indice, QString &ArchivoDestino,
                        qint16 Ancho, qint16 Alto)
{
    Steps steps = passingOver();
    const QString programa = carpetaProgramaConBarra();
    QString ext;
    steps.run([&] { ext = extension(ArchivoOrigen); });
    steps.run([&] { ArchivoDestino = nombreGuardado(Carpeta, Codigo, Indice, ext); });
    const bool enSuSitio =
        ArchivoDestino == ArchivoOrigen || programa + ArchivoDestino == ArchivoOrigen;
    creaSiFalta(steps, programa + Carpeta);
    creaSiFalta(steps, programa + Carpeta + QStringLiteral("thumbs5"));
    if (!enSuSitio && !CopiaArchivo(ArchivoOrigen, programa + ArchivoDestino))
        return avisaCopiaFallida(ArchivoOrigen, ArchivoDestino);
    steps.run([&] {
        generaThumbnail(programa + ArchivoDestino, Ancho, Alto,
                        programa + Carpeta + QStringLiteral("thumbs5/") + Codigo
                            + QStringLiteral(".bmp"));
    });
    return true;
}

bool BorrarImagen(const QString &Carpeta, const QString &Codigo, qint16 Indice)
{
    Steps steps = passingOver();
    const QString carpeta = RutaCompletaImg(Carpeta);
    const QString base = nombreGuardado(carpeta, Codigo, Indice, QString());
    const auto borra = [&](const QString &archivo) {
        steps.run([&] {
            if (ExisteArchivo(archivo))
                QFile::remove(localPath(archivo));
        });
    };
    for (const char *ext : {"jpg", "jpeg", "bmp", "gif", "png"})
        borra(base + QLatin1String(ext));
    for (const char *sub : {"thumbs4/", "thumbs3/", "thumbs2/", "thumbs1/", "thumbs0/"})
        borra(carpeta + QLatin1String(sub) + trimBlanks(Codigo) + QStringLiteral(".bmp"));
    return false;
}

QString NormalizaNombreImagen(const QString &Nombre)
{
    QString tallo = Nombre;
    QString final;
    if (trimBlanks(Nombre.right(5)) == QLatin1String(".jpeg")) {
        tallo.chop(5);
    } else {
        const QString ultimos = trimBlanks(Nombre.right(4));
        static const QStringList conocidos = {".bmp", ".jpg", ".png", "jpeg", ".gif"};
        if (conocidos.contains(ultimos)) {
            tallo.chop(4);
            final = ultimos;
        }
    }
    return tallo.replace(u'.', u'_') + final;
}

bool ExisteCarpeta(const QString &Ruta)
{
    return QFileInfo(localPath(Ruta)).isDir();
}

QString CrearCarpeta(const QString &Ruta)
{
    const QString carpeta = localPath(Ruta);
    if (QFileInfo::exists(carpeta) || !QDir().mkdir(carpeta))
        runtimeerror::raise(runtimeerror::PathFileAccess, Ruta);
    return carpeta;
}
