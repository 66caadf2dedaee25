#include "database/session.h"

namespace {

// Constant-initialised, so the references below are bound before any code runs.
Sesion laSesion;

} // namespace

Sesion &sesion()
{
    return laSesion;
}

QString &gUsuarioActivo = laSesion.usuario;
QString &gClaveUsuario = laSesion.clave;
bool &gEsAdministrador = laSesion.esAdministrador;
QString &gCaja = laSesion.caja;
QString &gUNegocio = laSesion.unidadNegocio;
QString &gMenu = laSesion.menu;
QString &gParametroAdicional = laSesion.parametroAdicional;
QString &gClaveSesion = laSesion.claveSesion;
