#pragma once

#include "maps/ajustesmapa.h"

#include <QString>
#include <QStringList>

// The two pages the map window writes by itself: the driving route between two addresses and
// the fixed geocoding page.
namespace mapas {

struct DatosRuta
{
    QString origen;        // trimmed
    QString destino;       // trimmed
    bool recorrido = true; // the step-by-step directions panel
    int anchoPantalla = 0; // pixels
    int altoPantalla = 0;
};

// The route page's lines, its footer included.
QStringList paginaRuta(const DatosRuta &datos, const AjustesMapa &ajustes);
// The footer table of the route page.
QStringList AgregarMarcaRegistrada(const AjustesMapa &ajustes);
// The geocoding page's head, script and body blocks, in order.
QList<QStringList> paginaGeocodificacion(const AjustesMapa &ajustes);

// Appends lines to a page file, Windows-1252 with CR LF; throws a run-time error on failure.
void agregaLineas(const QString &archivo, const QStringList &lineas);

// GenerarMapaRuta: the route page into `archivo`; failures reach the caller.
void GenerarMapaRuta(const QString &archivo, const DatosRuta &datos);
// GenerarMapa: the geocoding page into `archivo`, each step under ManejaError.
void GenerarMapa(const QString &archivo);

} // namespace mapas
