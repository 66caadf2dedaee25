#pragma once

#include <QString>

// Checks a user name and a password against TA_USUARIOS for this program family, on the main
// connection. A user found becomes gUsuarioActivo whether or not the password matches (the
// failed-attempt audit names it); the administrator flags are granted only with a matching
// password. The password compares without regard to letter case. Errors reach the caller.
bool ValidaUsuario(const QString &usuario, const QString &clave);
