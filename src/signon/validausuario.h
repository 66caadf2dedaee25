#pragma once

#include <QString>

// Checks a user name and a password against TA_USUARIOS for this program family, on the main
// connection. The password compares without regard to letter case; `esAdministrador` is the
// row's flag when they match, else false. Writes nothing: the sign-in makes the session from
// the answer. Errors reach the caller.
bool ValidaUsuario(const QString &usuario, const QString &clave, bool &esAdministrador);
