// Page writers are free functions: `paginamarcadores` (template copy, one call per row before
// every "//<<>>" line), `paginaruta` (route page, footer, geocoding page). Texts placed in
// script strings go through `textoScript` (backslash and quote escaped, line breaks blank, "<",
// ">", "&", U+2028, U+2029 and characters Windows-1252 lacks as escapes), the info text through
// `textoHtml` first. Pages are Windows-1252 with CR LF. The map service's script addresses,
// keys, geocoding and pin addresses and the route page's footer are settings (`ajustesmapa.h`,
// keys `MAPAS_…`). Both pages are written on version 3 of the map API (the only one the loader
// serves): the route page on its directions service and renderer (the panel and the distance and
// time summary map onto them), the geocoding page throughout. The shipped `Modelo01.html`
// (maps/paginas/, copied beside the executables) is a version 3 page; the copy writes the script
// element that loads the API (the geocoding page's address and key settings) before a line
// holding "<!--<<api>>-->". Pages are written to the per-user data folder (the temporary folder
// when that cannot be written) and opened from there; the template is read from the program
// folder. Tests run the pages in headless Chromium on stand-ins that define only the loader's
// `google.maps` names.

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
