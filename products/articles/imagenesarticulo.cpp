/*
 * Stores and deletes article pictures with their five thumbnails, and builds the folder and file
 * names for them. GrabarImagenThumbs and BorrarImagen pass straight on to two replaceable routines
 * held in grabar() and borrar(), which start as copiaSimple and borraSimple. Those two derive
 * folder and base name in the same way, so a deletion looks where the storing wrote.
 */
#include "products/articles/imagenesarticulo.h"

#include "errors/programfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

// The position is the number of the thumbs folder. Each size is a box the picture must fit in, not
// its final size: 800 x 600 in the 60 x 80 box of thumbs1 becomes 60 x 45.
const QSize lados[] = {{20, 24}, {60, 80}, {100, 120}, {200, 240}, {300, 360}};

// Index 0 is the article's main picture under the bare code; further ones carry a suffix, so code
// "A1" with index 2 gives "A1_2".
QString nombreCodigo(const QString &Codigo, int Indice)
{
    return Indice == 0 ? Codigo : Codigo + QLatin1Char('_') + QString::number(Indice);
}

// ArchivoDestino is set only on full success. A failure halfway returns false and leaves in place
// the folders and files already written.
bool copiaSimple(QString &Carpeta, const QString &ArchivoOrigen, const QString &Codigo,
                 int Indice, QString &ArchivoDestino, bool AJpg)
{
    const QString carpeta = imagenes::RutaCompletaImg(Carpeta);
    const QString base = imagenes::nombreSeguro(nombreCodigo(Codigo, Indice));
    if (carpeta.isEmpty() || base.isEmpty())
        return false;
    QDir dir(carpeta);
    for (int i = 0; i < 5; ++i)
        if (!dir.mkpath(QStringLiteral("thumbs%1").arg(i)))
            return false;
    QImage imagen(ArchivoOrigen);
    if (imagen.isNull())
        return false;
    const QString extension = AJpg ? QStringLiteral("jpg")
                                   : QFileInfo(ArchivoOrigen).suffix().toLower();
    const QString destino = dir.filePath(base + QLatin1Char('.') + extension);
    // When the source already is the destination, saving is skipped, as it would encode the
    // picture again over itself. The thumbnails are still made. Without a format name Qt chooses
    // one by the extension.
    if (QFileInfo(destino).absoluteFilePath() != QFileInfo(ArchivoOrigen).absoluteFilePath()
        && !imagen.save(destino, AJpg ? "JPG" : nullptr))
        return false;
    for (int i = 0; i < 5; ++i) {
        const QImage t = imagen.scaled(lados[i], Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!t.save(dir.filePath(QStringLiteral("thumbs%1/").arg(i) + base + ".bmp"), "BMP"))
            return false;
    }
    ArchivoDestino = destino;
    return true;
}

void borraSimple(const QString &Carpeta, const QString &Codigo, int Indice)
{
    const QString carpeta = imagenes::RutaCompletaImg(Carpeta);
    const QString base = imagenes::nombreSeguro(nombreCodigo(Codigo, Indice));
    if (carpeta.isEmpty() || base.isEmpty())
        return;
    const QDir dir(carpeta);
    // The extension the picture was stored with is not known here, so each of these is tried, in
    // the folder and in the thumbnails. Removing a file that does not exist just returns false,
    // which is ignored.
    for (const char *ext : {"jpg", "jpeg", "bmp", "gif", "png"}) {
        QFile::remove(dir.filePath(base + QLatin1Char('.') + QLatin1String(ext)));
        for (int i = 0; i < 5; ++i)
            QFile::remove(dir.filePath(QStringLiteral("thumbs%1/").arg(i) + base
                                       + QLatin1Char('.') + QLatin1String(ext)));
    }
}

// A static inside the function is ready on the first call, even one made while other globals are
// still being built. The reference lets setRutinasImagen replace it.
imagenes::Grabar &grabar()
{
    static imagenes::Grabar f = copiaSimple;
    return f;
}

imagenes::Borrar &borrar()
{
    static imagenes::Borrar f = borraSimple;
    return f;
}

} // namespace

void imagenes::setRutinasImagen(Grabar g, Borrar b)
{
    // An empty function restores the plain routine; calling an empty std::function would throw.
    grabar() = g ? std::move(g) : Grabar(copiaSimple);
    borrar() = b ? std::move(b) : Borrar(borraSimple);
}

bool imagenes::GrabarImagenThumbs(QString &Carpeta, const QString &ArchivoOrigen,
                                  const QString &Codigo, int Indice, QString &ArchivoDestino,
                                  bool AJpg)
{
    return grabar()(Carpeta, ArchivoOrigen, Codigo, Indice, ArchivoDestino, AJpg);
}

void imagenes::BorrarImagen(const QString &Carpeta, const QString &Codigo, int Indice)
{
    borrar()(Carpeta, Codigo, Indice);
}

QString imagenes::RutaCompletaImg(const QString &ruta)
{
    QString r = ruta.trimmed();
    // Too short to name a folder, as "" or "C:"; copiaSimple and borraSimple take the empty result
    // as a reason to do nothing.
    if (r.size() <= 2)
        return QString();
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QDir::isAbsolutePath(r))
        r = carpetaProgramaConBarra() + r;
    if (!r.endsWith(QLatin1Char('/')))
        r += QLatin1Char('/');
    return r;
}

QString imagenes::NormalizaNombreImagen(const QString &nombre)
{
    // With ".jpeg" the extension is lost for good: "foto.v2.jpeg" gives "foto_v2", while
    // "foto.v2.PNG" gives "foto_v2.PNG", its case kept.
    QString n = nombre;
    if (n.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive))
        n.chop(5);
    QString extension;
    for (const char *e : {".bmp", ".jpg", ".png", ".gif"})
        if (n.endsWith(QLatin1String(e), Qt::CaseInsensitive)) {
            extension = n.right(4);
            n.chop(4);
            break;
        }
    n.replace(QLatin1Char('.'), QLatin1Char('_'));
    return n + extension;
}

// Characters outside the list are dropped, not replaced, so "a/b.png" becomes "ab.png".
QString imagenes::nombreSeguro(const QString &nombre)
{
    QString n;
    for (QChar c : nombre)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
            || c == QLatin1Char('.') || c == QLatin1Char(' '))
            n += c;
    while (n.startsWith(QLatin1Char('.')))
        n.remove(0, 1);
    return n.trimmed();
}
