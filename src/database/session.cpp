#include "database/session.h"

#include "database/db_dll.h"

namespace {

// Constant-initialised, so the references below are bound before any code runs.
Sesion laSesion;

} // namespace

Sesion &sesion()
{
    return laSesion;
}

QString usuarioOLogin(const Sesion &s, const DB_Dll &db)
{
    return s.usuario.isEmpty() ? db.gUsuario() : s.usuario;
}

const QString &gUsuarioActivo = laSesion.usuario;
const QString &gClaveUsuario = laSesion.clave;
const bool &gEsAdministrador = laSesion.esAdministrador;
const QString &gCaja = laSesion.caja;
const QString &gUNegocio = laSesion.unidadNegocio;
const QString &gMenu = laSesion.menu;
const QString &gParametroAdicional = laSesion.parametroAdicional;
const QString &gClaveSesion = laSesion.claveSesion;
