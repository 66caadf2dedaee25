#pragma once

#include <QString>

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
};

Sesion &sesion();

// The names the ported code reads and writes, each referring into sesion().
extern QString &gUsuarioActivo;
extern QString &gClaveUsuario;
extern bool &gEsAdministrador;
extern QString &gCaja;
extern QString &gUNegocio;
extern QString &gMenu;
extern QString &gParametroAdicional;
extern QString &gClaveSesion;
