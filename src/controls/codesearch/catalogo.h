#pragma once

#include <QString>

#include <optional>

namespace codesearch {

// The code and description columns a catalogue row names; a column it does not name keeps the
// value the last look-up left.
struct Columnas
{
    std::optional<QString> codigo;
    std::optional<QString> descripcion;
};

// What the catalogue decides for a name, in two stages: the first on the name exactly as passed
// (blanks included), the second on the table the first left.
struct Catalogo
{
    // First stage.
    bool disponible = true;
    std::optional<QString> argumento;   // the caller's name rewritten
    QString tabla;                      // the name trimmed, or the table a row names
    Columnas columnas;
    bool articulos = false;             // V_MA_ARTICULOS, which DeshabilitarBCArticulos stops
    bool calendario = false;            // FECHA

    // Second stage (FiltroTabla starts empty).
    QString filtro;
    bool condicionVendedor = false;     // customers and suppliers: the user's seller only
};

// The box's vocabulary of tables, letter case ignored throughout.
Catalogo catalogo(const QString &nombre);

} // namespace codesearch
