// Shared windows and pictures (windows/): `MostrarMsgTemporal` shows `FrmMsgBox`, whose wait is a
// single-shot `QTimer` (monotonic, no spinning) and whose "Aceptar" returns control at once; tests
// and benchmarks replace the whole call with `setMostradorMsgTemporal` (its seam header). The
// picture folders (`rt_imgthumbs`: `GrabarImagenThumbs`, `GenerarThumbMedida`, `BorrarImagen`,
// `RutaCompletaImg` = `RutaAbsoluta`) write thumbnails as 24-bit BMP files through
// `generaThumbnail` (Qt's image readers, PNG included; one smooth, area-averaging reduction from
// the full-size source; transparency on white; a side never below one pixel), sized by
// `AjustarProporcion` in single precision and rounded half to even. `PictureBox` is the persistent-
// drawing picture box (a canvas of its own size) used by the picture viewer `FrmImgNew` and the
// preview's page surfaces.

#pragma once

#include <QString>

// The picture folders of coded things: the picture stored under its code (C.E, or C_n.E for
// index n) and its bitmap thumbnails in thumbs0 … thumbs5, one size per sub-folder. Thumbnails
// carry no index: they show the picture stored last for the code.

// The full path of a picture file or folder: relative paths are taken from the program folder;
// a folder comes back with its trailing separator; two characters or fewer give "".
QString RutaCompletaImg(const QString &Ruta);

// Stores `ArchivoOrigen` in `Carpeta` (relative to the program folder or absolute; given back
// with its trailing separator) under `Codigo`, with the source's extension or "jpg" when
// `AJpg` (the bytes are never converted), and writes the thumbnails of thumbs0 to thumbs4.
// `ArchivoDestino` receives Carpeta + code [+ "_" + index] + "." + extension. False, after
// telling the user, only when the copy fails.
bool GrabarImagenThumbs(QString &Carpeta, const QString &ArchivoOrigen, const QString &Codigo,
                        qint16 Indice, QString &ArchivoDestino, bool AJpg = false);

// The same under the program folder (`Carpeta` relative and ending with its separator), with
// one thumbnail in thumbs5 fitted into `Ancho` x `Alto` pixels.
bool GenerarThumbMedida(const QString &Carpeta, const QString &ArchivoOrigen,
                        const QString &Codigo, qint16 Indice, QString &ArchivoDestino,
                        qint16 Ancho, qint16 Alto);

// Deletes the stored pictures of the code and index (jpg, jpeg, bmp, gif, png) and the code's
// thumbnails of thumbs0 to thumbs4. Missing files and failed deletions are passed over; the
// answer is always false.
bool BorrarImagen(const QString &Carpeta, const QString &Codigo, qint16 Indice);

// A file name whose inner dots become "_"; a known lower-case picture ending stays, except
// ".jpeg", which is dropped.
QString NormalizaNombreImagen(const QString &Nombre);

bool ExisteCarpeta(const QString &Ruta);
// Creates one folder level; its parent must exist, and an existing folder is an error (raised).
QString CrearCarpeta(const QString &Ruta);
