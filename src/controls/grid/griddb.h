#pragma once

#include "platform/ado/types.h"

#include <QString>

class DB_Dll;
namespace ado { class Recordset; }

// What the grid uses of a database object, in one place. The object is the caller's; each
// operation handles its failures as the object does (its retry box among them).
namespace griddb {

// Forward-only, read-only, translated for Oracle. The failure the object could not get past
// comes back as a value (number 0: none), whatever its error list holds afterwards.
ado::Error abrir(DB_Dll &db, const QString &sql, ado::Recordset &rs);
void cerrar(DB_Dll &db, ado::Recordset &rs);
void ejecutar(DB_Dll &db, const QString &sql);
bool esOracle(const DB_Dll &db);
QString usuario(const DB_Dll &db);
bool conectado(const DB_Dll &db);
void conectar(DB_Dll &db, const QString &conexion);

} // namespace griddb
