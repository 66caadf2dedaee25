#pragma once

#include "database/correousuario.h"

#include <QString>

class DB_Dll;

// What sign-on establishes, owned by one object for the whole run.
struct Sesion
{
    QString usuario;
    QString clave;                 // in clear, in memory only
    bool esAdministrador = false;
    QString caja;
    QString unidadNegocio;
    QString menu;
    QString parametroAdicional;
    QString claveSesion;           // COMPUTER|USER in capitals, at most 50 characters
    CorreoUsuario correo;          // the user's own sending account, read at sign-on
};

Sesion &sesion();

// Who a row is recorded for: the signed-in user, else the database login.
QString usuarioOLogin(const Sesion &s, const DB_Dll &db);

// The names the ported code reads, each a read-only view into sesion(). Sign-in writes the
// user, password and administrator flag, once; start-up writes the parameter string's values
// and the workstation key, all through sesion().
extern const QString &gUsuarioActivo;
extern const QString &gClaveUsuario;
extern const bool &gEsAdministrador;
extern const QString &gCaja;
extern const QString &gUNegocio;
extern const QString &gMenu;
extern const QString &gParametroAdicional;
extern const QString &gClaveSesion;
