#pragma once

#include <QString>

// The map service's addresses and keys and the route page's footer: settings of the
// configuration store (group "DATOS"), read when a page is written. A key that is not stored
// takes the default given here; the keys have none.
namespace mapas {

struct AjustesMapa
{
    QString scriptRuta;        // MAPAS_RUTA_SCRIPT
    QString claveRuta;         // MAPAS_RUTA_CLAVE
    QString scriptGeo;         // MAPAS_GEO_SCRIPT
    QString claveGeo;          // MAPAS_GEO_CLAVE
    QString servicioGeo;       // MAPAS_GEO_SERVICIO
    QString pinGeo;            // MAPAS_GEO_PIN
    QString pieCredito;        // MAPAS_PIE_CREDITO
    QString pieInvitacion;     // MAPAS_PIE_INVITACION
    QString pieEnlace;         // MAPAS_PIE_ENLACE
    QString pieTitulo;         // MAPAS_PIE_TITULO
};

AjustesMapa leeAjustesMapa();

} // namespace mapas
