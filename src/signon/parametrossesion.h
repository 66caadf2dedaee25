#pragma once

#include "database/extraeservidor.h"

#include <QString>

// The session parameter string that the family's programs hand each other on the command line:
// "; "-separated fields "@key=value", plus the marker field "vorn@".

// What a launching program hands over. The password goes encoded, never in clear.
struct SessionParameters
{
    QString server;
    QString dbName;
    QString usuario;
    QString encodedPassword;
    QString parametroAdicional;
    QString usuarioLogeado;
    QString caja;
};

// The string every launching program writes; it begins with a blank so that it can follow the
// started program's path directly.
QString buildSessionParameters(const SessionParameters &values);

// The string the start-up builds from the shared INI file: no @UsuarioLogeado, cash register 1,
// and the marker last, without a closing ";".
QString buildIniSessionParameters(const QString &server, const QString &dbName,
                                  const QString &usuario, const QString &encodedPassword);

// Reads one key by the family's rule (case ignored; the first occurrence of the key's text
// wins, so "@Usuario" also matches the start of "@UsuarioLogeado"; every "=" of the value is
// dropped and blanks at its ends trimmed). The value ends at the next ";". When no ";" follows
// the key, @ParametroAdicional takes the 19 characters after it, and any other key raises
// run-time error 5 (start-up skips that step), its value only trimmed of "=" and blanks.
// Returns false, leaving `value` alone, when the key is absent.
bool readSessionParameter(const QString &parameters, const QString &key, QString &value);

