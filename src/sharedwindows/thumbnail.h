#pragma once

#include <QImage>
#include <QString>

// Writes the picture `origen` reduced into a box of `anchoCaja` x `altoCaja` pixels (never
// enlarged) to `destino` as a BMP file, replacing one that exists. A source that cannot be read
// as a picture, or a target that cannot be written, leaves no thumbnail; false then.
bool generaThumbnail(const QString &origen, int anchoCaja, int altoCaja, const QString &destino);

// The picture as generaThumbnail reads it; a null image when it cannot be read.
QImage leeImagenThumbnail(const QString &origen);

// The same from a picture already read, so that several sizes share one decoding. A null
// `imagen` leaves no thumbnail; false then.
bool generaThumbnail(const QImage &imagen, int anchoCaja, int altoCaja, const QString &destino);
