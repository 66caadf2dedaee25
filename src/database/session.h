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

// The names the ported code reads, each referring into sesion(). The signed-in user, password
// and administrator flag are read-only: sign-in writes them, once, through sesion().
extern const QString &gUsuarioActivo;
extern const QString &gClaveUsuario;
extern const bool &gEsAdministrador;
// Written also by the ported routines that set them (parameter string, status bar, snapshot).
extern QString &gCaja;
extern QString &gUNegocio;
extern QString &gMenu;
extern QString &gParametroAdicional;
extern QString &gClaveSesion;
