#pragma once

#include <QString>

#include <functional>

// The article pictures: one folder with the picture of each article code and its thumbnails
// in thumbs0..thumbs4. The shared picture routines store and delete them; the program points
// these two calls at them (setRutinasImagen), and until then a plain copy with the same
// layout serves.
namespace imagenes {

using Grabar = std::function<bool(QString &Carpeta, const QString &ArchivoOrigen,
                                  const QString &Codigo, int Indice, QString &ArchivoDestino,
                                  bool AJpg)>;
using Borrar = std::function<void(const QString &Carpeta, const QString &Codigo, int Indice)>;
void setRutinasImagen(Grabar grabar, Borrar borrar);

bool GrabarImagenThumbs(QString &Carpeta, const QString &ArchivoOrigen, const QString &Codigo,
                        int Indice, QString &ArchivoDestino, bool AJpg = true);
void BorrarImagen(const QString &Carpeta, const QString &Codigo, int Indice);

// The folder as the family writes it: relative ones under the program folder, ending in a
// separator; empty for two characters or less.
QString RutaCompletaImg(const QString &ruta);
// A picture file name made safe: ".jpeg" dropped, every other "." but the extension's a "_".
QString NormalizaNombreImagen(const QString &nombre);
// A name from outside (a shop, a picture name of a service) as one plain file name: no folder
// part, nothing but letters, digits, "-", "_", "." and blanks, never "." or ".."; empty when
// nothing is left.
QString nombreSeguro(const QString &nombre);

} // namespace imagenes
