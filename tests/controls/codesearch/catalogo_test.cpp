// The table catalogue: which names the box searches, by which columns and conditions.
#include "controls/codesearch/catalogo.h"

#include <gtest/gtest.h>

using codesearch::catalogo;

namespace {

// One expected catalogue answer. Null pointers stand for values the catalogue leaves unset, which
// is not the same as an empty text, and filtro defaults to "" so that rows without a condition can
// leave it out.
struct Caso
{
    const char *nombre;
    bool disponible;
    const char *tabla;
    const char *codigo;        // nullptr: the row names none
    const char *descripcion;
    const char *argumento;     // nullptr: the name is not rewritten
    const char *filtro = "";
};

} // namespace

// Checks the exact answer for each name, because the box builds its search from these parts.
// Spelling and blanks matter too: the conditions are compared character by character, including
// the outer blanks of the one for MA_CUENTAS.
TEST(Catalogo, NamesGiveTableColumnsConditionAndRewrittenArgument)
{
    // Case is ignored in the look-up but kept in the answer, as "v_ta_rubros" shows, while a
    // leading blank makes a known name unavailable. Several names share one table: "TC" and
    // "TA_COMPROBANTES_1" both read TA_COMPROBANTES and are rewritten to it, but TA_COMPROBANTES
    // itself is rewritten to VT_TA_Cpte. SERIE reads VT_MP_PAGOS with no rewriting. MV_ASIENTOS
    // and FECHA are available without naming columns.
    const Caso casos[] = {
        {"VT_CLIENTES", true, "VT_CLIENTES", "Codigo", "Razon_Social", nullptr,
         "and Dada_De_Baja = 0"},
        {"v_ta_rubros", true, "v_ta_rubros", "IDrubro", "DESCRIPCION", nullptr},
        {" V_TA_Rubros", false, "V_TA_Rubros", nullptr, nullptr, nullptr},
        {"V_TA_Cajas", true, "V_TA_Cajas", "IDCajas", "DESCRIPCION", nullptr},
        {"V_TA_Bancos", true, "V_TA_Bancos", "IDBanco", "DESCRIPCION", nullptr},
        {"V_TA_CPRA_VTA", true, "V_TA_CPRA_VTA", "IDCOND_CPRA_VTA", "DESCRIPCION", nullptr},
        {"V_TA_Tecnicos", true, "V_TA_Tecnicos", "IDTecnico", "NOMBRE", nullptr},
        {"P_TA_Areas", true, "P_TA_Areas", "IDAreas", "Descripcion", nullptr},
        {"P_TA_TITULOs", true, "P_TA_TITULOs", "IDTITULO", "Descripcion", nullptr},
        {"P_MA_Empresas", true, "P_MA_Empresas", "IDEmpresa", "NombreEmpresa", nullptr},
        {"P_TA_Funciones", true, "P_TA_Funciones", "IDFunciones", "DESCRIPCION", nullptr},
        {"TA_TipoArticulo", true, "TA_TipoArticulo", "IDTIPO", "DESCRIPCION", nullptr},
        {"FIS_TA_PAISES", true, "TA_PAISES", "CODIGO", "DESCRIPCION", "TA_PAISES"},
        {"TA_COMPROBANTES_1", true, "TA_COMPROBANTES", "CODIGO", "DESCRIPCION",
         "TA_COMPROBANTES"},
        {"FIS_TA_COMPROBANTES_1", true, "TA_COMPROBANTES", "CODIGO", "DESCRIPCION",
         "TA_COMPROBANTES"},
        {"TC", true, "TA_COMPROBANTES", "CODIGO", "DESCRIPCION", "TA_COMPROBANTES"},
        {"TA_COMPROBANTES", true, "TA_COMPROBANTES", "Codigo", "Descripcion", "VT_TA_Cpte"},
        {"SERIE", true, "VT_MP_PAGOS", "CodigoOpcional", "Descripcion", nullptr},
        {"MA_CUENTAS", true, "MA_CUENTAS", "Codigo", "Descripcion", nullptr,
         " and Dada_De_Baja = 0 "},
        {"MA_CUENTAS_CAJAYBANCO", true, "MA_CUENTAS", "Codigo", "Descripcion", nullptr,
         "and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1"},
        {"MA_PROVEEDORES", true, "MA_PROVEEDORES", "Codigo", "Razon_Social", nullptr},
        {"MA_VINCULARI", true, "MA_VINCULARI", "IdContacto", "Nombre_y_Apellido", nullptr},
        {"V_TA_FAMILIAS", true, "V_TA_FAMILIAS", "IDFAMILIA", "DESCRIPCION", nullptr},
        {"V_MA_ARTICULOS", true, "V_MA_ARTICULOS", "IDARTICULO", "DESCRIPCION", nullptr,
         "and SUSPENDIDO = 0"},
        {"VT_MA_ARTICULOS", true, "VT_MA_ARTICULOS", "IDARTICULO", "DESCRIPCION", nullptr,
         "and SUSPENDIDO = 0"},
        {"MA_MODELOS", true, "MA_MODELOS", "NOMBRE", "NOMBRE", nullptr},
        {"MV_ASIENTOS", true, "MV_ASIENTOS", nullptr, nullptr, nullptr},
        {"V_TA_MOTIVOS", true, "V_TA_MOTIVOS", "CODIGO", "DESCRIPCION", nullptr},
        {"FECHA", true, "FECHA", nullptr, nullptr, nullptr},
        {"CUALQUIERA", false, "CUALQUIERA", nullptr, nullptr, nullptr},
        {"", false, "", nullptr, nullptr, nullptr},
    };
    for (const Caso &caso : casos) {
        // Puts the name into any failure message, since all rows fail on the same lines.
        SCOPED_TRACE(caso.nombre);
        const auto c = catalogo(QString::fromUtf8(caso.nombre));
        EXPECT_EQ(c.disponible, caso.disponible);
        EXPECT_EQ(c.tabla, QString::fromUtf8(caso.tabla));
        EXPECT_EQ(c.columnas.codigo.value_or("<none>"),
                  caso.codigo ? QString::fromUtf8(caso.codigo) : QStringLiteral("<none>"));
        EXPECT_EQ(c.columnas.descripcion.value_or("<none>"),
                  caso.descripcion ? QString::fromUtf8(caso.descripcion)
                                   : QStringLiteral("<none>"));
        EXPECT_EQ(c.argumento.value_or("<none>"),
                  caso.argumento ? QString::fromUtf8(caso.argumento) : QStringLiteral("<none>"));
        // Conditions begin with "and" because they continue a WHERE that already holds a test, so
        // they cannot stand alone.
        EXPECT_EQ(c.filtro, QString::fromUtf8(caso.filtro));
    }
}

TEST(Catalogo, MarksArticlesCalendarAndCustomersSellerCondition)
{
    // Only this one of the three article names carries the mark, which matches the article switch
    // stopping V_MA_ARTICULOS and leaving MA_ARTICULOS searchable. VT_MA_ARTICULOS has the same
    // condition but no mark.
    EXPECT_TRUE(catalogo("V_MA_ARTICULOS").articulos);
    EXPECT_FALSE(catalogo("MA_ARTICULOS").articulos);
    EXPECT_FALSE(catalogo("VT_MA_ARTICULOS").articulos);
    EXPECT_TRUE(catalogo("fecha").calendario);
    // The catalogue only marks that a seller condition applies. The seller depends on the user, so
    // the box adds it later, as in "and Dada_De_Baja = 0 and IDVENDEDOR = '  2'".
    EXPECT_TRUE(catalogo("vt_proveedores").condicionVendedor);
    EXPECT_FALSE(catalogo("MA_CUENTAS").condicionVendedor);
}
