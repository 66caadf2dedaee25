#pragma once

#include <QString>
#include <QStringList>

// Pieces both article saves build their statements from.
namespace guardado {

// The rubro, brand and unit: the box, the code table and its code column.
struct Clasificacion
{
    const char *campo;
    const char *tabla;
    const char *columna;
};
inline constexpr Clasificacion clasificaciones[3] = {{"IdRubro", "v_ta_rubros", "idrubro"},
                                                     {"IdTipo", "V_TA_TipoArticulo", "idTipo"},
                                                     {"IdUnidad", "v_ta_unidad", "idunidad"}};

// The price class of a setting ("ClasePrecioVenta", "ClasePrecioListaProv"): "1" when blank.
// A class names a column, so only digits are taken; `valida` turns false otherwise.
QString clasePrecio(const char *clave, bool *valida);

// Makes sure the code table has the code: a row with the description is added when the code
// is missing. A stored code's description is replaced only when `renombra` (the person typed a
// new one for it). A blank code adds nothing.
void agregaClasificacion(QStringList &sentencias, const QString &tabla, const QString &columna,
                         const QString &codigo, const QString &descripcion, bool renombra);

// A typed amount as an SQL number (decimal comma or point; no number gives 0).
QString numero(const QString &texto);

// The barcode of a weighable article: the id zero-padded to `digitos`.
QString codigoPesable(const QString &id, int digitos);

} // namespace guardado
