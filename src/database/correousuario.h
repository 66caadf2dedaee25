#pragma once

#include <QString>

class DB_Dll;

// The signed-in user's own sending account: the mail columns of their TA_USUARIOS row.
struct CorreoUsuario
{
    bool encontrado = false;   // the user has a row
    QString servidor;          // eMail_Server
    QString usuario;           // email_usuario
    QString clave;             // email_Password
    QString nombre;            // Email_Nombre
    QString otroServidor;      // email_ServerOtro
    QString remitente;         // email_de
};

// Reads `usuario`'s row (names compare without outer blanks); not found: an empty account.
CorreoUsuario leeCorreoUsuario(DB_Dll &db, const QString &usuario);
