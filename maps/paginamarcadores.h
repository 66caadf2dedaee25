#pragma once

#include <QList>
#include <QString>

// The marker page: the template copied line by line, with one call of the template's
// MostrarDireccion per list row written before every line that holds "//<<>>", and the
// element that loads the map API (its address and key are settings) before every line that
// holds "<!--<<api>>-->".
namespace mapas {

// What the calls take of one row of the address list.
struct FilaMarcador
{
    QString nombre;
    QString direccion;
    QString localidad;
    QString provincia;
    QString pais;
    QString marcador;
};

// The call for one row (AgregaDirecciones' line, without its line end).
QString lineaMarcador(const FilaMarcador &fila);

// Copies `modelo` into `pagina` (both Windows-1252, CR LF) with the calls inserted. Failures go
// to ManejaError (Retry, Ignore); both files are closed whichever way the copy ends.
void GenerarMapaDelModelo(const QString &modelo, const QString &pagina,
                          const QList<FilaMarcador> &filas, const QString &scriptApi);

} // namespace mapas
