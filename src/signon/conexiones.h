#pragma once

#include <QList>
#include <QString>

// The connection list BASES.TXT, shared with the family's programs: one record a line, five
// fields separated by commas, never quoted (Windows-1252, CR LF; a lone CR also ends a line).

struct RegistroBases
{
    QString nombre;     // "SERVER / DATABASE", the key of a look-up
    QString dbName;
    QString usuario;    // the login, named after the database
    QString password;   // the login password, encoded
    QString servidor;   // as typed, possibly "server:port"
};

// The list file: BASES.TXT of the per-user data folder when there is one, else the program
// folder's (found without regard to letter case). Appending to a list the program folder
// cannot take goes to the per-user folder, which starts as a copy of the program folder's.
QString rutaBases();

// The records in file order; none when the file is missing. A file that is there but cannot
// be read raises an error for the caller.
QList<RegistroBases> leeRegistrosBases();

// The name of a connection: the server trimmed, in capitals and cut before its first ":", then
// " / ", then the database trimmed and in capitals.
QString nombreConexion(const QString &servidor, const QString &dbName);

// Whether a value can be a field of a record: one holding a comma, a double quote or a line
// break would split or break it.
bool valorValidoBases(const QString &valor);

// Appends one record (each field trimmed; the password encoded here). A file whose last line
// has no line break gets a single CR first, as the family writes it. A value that cannot be a
// field (valorValidoBases) and a file that cannot be written raise errors for the caller.
void AgregaConexionBases(const QString &Nombre, const QString &DbName, const QString &Usuario,
                         const QString &Password, const QString &Servidor);
