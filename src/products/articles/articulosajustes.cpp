#include "products/articles/articulosajustes.h"

#include "base/programfolders.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "settings/vornini.h"

namespace {

QString instalacion(const char *clave)
{
    return gIni().LeeIni(QStringLiteral("Instalacion.ini"), QStringLiteral("Articulos"),
                         QLatin1String(clave)).trimmed();
}

QString ajuste(const char *clave, const char *defecto)
{
    const QString v = Cfg(QLatin1String(clave), QString(), QStringLiteral("DATOS")).trimmed();
    return v.isEmpty() ? instalacion(defecto) : v;
}

} // namespace

QString articulosajustes::busquedaWeb()
{
    return ajuste("ARTICULOS_BUSQUEDA_WEB", "BusquedaWeb");
}

QString articulosajustes::programaCompras()
{
    return ajuste("ARTICULOS_PROGRAMA_COMPRAS", "ProgramaCompras");
}

bool articulosajustes::esProgramaCompras()
{
    const QString compras = programaCompras();
    return !compras.isEmpty() && exeName().compare(compras, Qt::CaseInsensitive) == 0;
}

QString articulosajustes::productInfoUrl()
{
    return ajuste("WS_PRODUCTINFO_URL", "ProductInfoUrl");
}

QString articulosajustes::productInfoApiKey()
{
    return ajuste("WS_PRODUCTINFO_API_KEY", "ProductInfoApiKey");
}

QString articulosajustes::servidorImagenesCodigo()
{
    return instalacion("ImagenesCodigoBarra");
}
