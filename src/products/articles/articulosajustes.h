// Installation values (web search base, the purchase program's name, the product-info address
// and key, the barcode-picture server) are settings with defaults from `[Articulos]` of
// `Instalacion.ini` (`articulosajustes.h`); none is in the source. `GrabaIni` writes the
// `Zq418mt.INI` option.

#pragma once

#include <QString>

// Values of the installation the article form needs, read from settings (TA_CONFIGURACION,
// group DATOS) with the installation's defaults from section [Articulos] of Instalacion.ini;
// none is written in the program.
namespace articulosajustes {

// The web search's base address: "ARTICULOS_BUSQUEDA_WEB", else [Articulos] BusquedaWeb.
QString busquedaWeb();
// The executable name (without extension) of the suite's purchase program:
// "ARTICULOS_PROGRAMA_COMPRAS", else [Articulos] ProgramaCompras.
QString programaCompras();
// Whether this program runs as the purchase program (names compared ignoring case).
bool esProgramaCompras();
// The product-info service's address and key: "WS_PRODUCTINFO_URL" and
// "WS_PRODUCTINFO_API_KEY", else [Articulos] ProductInfoUrl and ProductInfoApiKey.
QString productInfoUrl();
QString productInfoApiKey();
// The barcode-picture server: [Articulos] ImagenesCodigoBarra.
QString servidorImagenesCodigo();

} // namespace articulosajustes
