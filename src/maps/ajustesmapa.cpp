#include "maps/ajustesmapa.h"

#include "settings/config.h"

namespace mapas {

namespace {

QString ajuste(const char *clave, const char *porDefecto)
{
    const QString valor = Cfg(QString::fromLatin1(clave)).trimmed();
    return valor.isEmpty() ? QString::fromUtf8(porDefecto) : valor;
}

} // namespace

AjustesMapa leeAjustesMapa()
{
    AjustesMapa a;
    a.scriptRuta = ajuste("MAPAS_RUTA_SCRIPT", "https://maps.googleapis.com/maps/api/js");
    a.claveRuta = ajuste("MAPAS_RUTA_CLAVE", "");
    a.scriptGeo = ajuste("MAPAS_GEO_SCRIPT", "https://maps.googleapis.com/maps/api/js");
    a.claveGeo = ajuste("MAPAS_GEO_CLAVE", "");
    a.servicioGeo = ajuste("MAPAS_GEO_SERVICIO",
                           "https://maps.googleapis.com/maps/api/geocode/json");
    a.pinGeo = ajuste("MAPAS_GEO_PIN", "https://chart.googleapis.com/chart");
    a.pieCredito = ajuste("MAPAS_PIE_CREDITO", "Mapas generados por el sistema de contactos");
    a.pieInvitacion = ajuste("MAPAS_PIE_INVITACION", "Visite nuestro sitio: ");
    a.pieEnlace = ajuste("MAPAS_PIE_ENLACE", "https://www.example.com/");
    a.pieTitulo = ajuste("MAPAS_PIE_TITULO", "www.example.com");
    return a;
}

} // namespace mapas
