#pragma once

#include <QString>

namespace ado { class Recordset; }

// What the grid uses of the program's main database object, in one place.
namespace griddb {

// Forward-only, read-only, translated for Oracle; failures are handled by the database object.
void abrir(const QString &sql, ado::Recordset &rs);
void cerrar(ado::Recordset &rs);
void ejecutar(const QString &sql);
QString proveedor();
QString usuario();
// The native number of the first entry of the connection's error list; 0 when it is empty.
int errorNativo();
void limpiarErrores();
bool conectado();
void conectar(const QString &conexion);

} // namespace griddb
