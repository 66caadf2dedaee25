#pragma once

#include <QString>
#include <QStringList>

// The rules of the outside address files: the connection text for a file by its type, the
// table-list filter of each type and the SELECT that maps the source columns to the seven
// address fields.
namespace mapas {

// The seven address fields, in their fixed order.
extern const char *const kCamposMapa[7];    // target names: Nombre … Mantenimiento
extern const char *const kClavesCampos[7];  // configuration keys: Mapas_Nombre …

struct ConexionArchivo
{
    QString extension;   // lower-case, without its dot; empty when the type has no driver
    QString texto;       // the connection text
    QString carpeta;     // the file's folder
    QString base;        // the file name up to its first "."
};

// `conexionActual` is the connection box's text (trimmed), which decides the spreadsheet's
// alternate text when `otraOpcion` is set.
ConexionArchivo conexionPorArchivo(const QString &ruta, const QString &conexionActual,
                                   bool otraOpcion);

// Whether the table listing keeps `tabla` for a file of `extension`.
bool tablaListada(const QString &extension, const QString &tabla);

// The statement for the seven mapping boxes' texts, the table text and the connection text.
QString sentenciaMapa(const QStringList &campos, const QString &tabla, const QString &conexion);

// The maintenance type of an imported row as its marker code.
QString codigoMantenimiento(const QString &valor);

} // namespace mapas
