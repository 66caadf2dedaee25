#include "sharedwindows/thumbnail.h"

#include "utilities/fileutils.h"
#include "sharedwindows/ajustarproporcion.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

QImage leeImagenThumbnail(const QString &origen)
{
    QImageReader reader(localPath(origen));
    reader.setAutoTransform(false);
    return reader.read();
}

bool generaThumbnail(const QString &origen, int anchoCaja, int altoCaja, const QString &destino)
{
    return generaThumbnail(leeImagenThumbnail(origen), anchoCaja, altoCaja, destino);
}

bool generaThumbnail(const QImage &imagen, int anchoCaja, int altoCaja, const QString &destino)
{
    if (imagen.isNull())
        return false;

    float ancho = 0;
    float alto = 0;
    AjustarProporcion(float(imagen.width()), float(imagen.height()), float(anchoCaja),
                      float(altoCaja), ancho, alto);
    // nearbyint rounds a half to the even neighbour; a side never shrinks below one pixel.
    const int w = std::max(1, int(std::nearbyint(ancho)));
    const int h = std::max(1, int(std::nearbyint(alto)));

    // One area-averaging reduction from the full-size source; transparent parts come out white,
    // since a bitmap keeps no alpha.
    QImage thumb(w, h, QImage::Format_RGB888);
    thumb.fill(Qt::white);
    {
        QPainter painter(&thumb);
        painter.drawImage(QPoint(0, 0),
                          imagen.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    QSaveFile file(localPath(destino));
    if (!file.open(QIODevice::WriteOnly) || !thumb.save(&file, "BMP"))
        return false;
    return file.commit();
}
