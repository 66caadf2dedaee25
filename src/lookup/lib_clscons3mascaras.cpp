// The lookup service's part in the query-definition file.
#include "lookup/lib_clscons3.h"

#include "lookup/archivoconsultas.h"

namespace {

MascaraConsulta mascara(const char *titulo, const char *vista, const char *columnas)
{
    MascaraConsulta record;
    record.TituloConsulta = QString::fromLatin1(titulo);
    record.VistaConsulta = QString::fromLatin1(vista);
    record.ColumnasConsulta = QString::fromLatin1(columnas);
    return record;
}

} // namespace

void Lib_ClsCons3::CreaMascarasDefault()
{
    lookup::appendDefinitions(gRutaMascaraConsultas, {
        mascara("ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"),
        mascara("CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"),
        mascara("PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"),
        mascara("VINCULARI", "MA_VINCULARI", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"),
        mascara("VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"),
        mascara("TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"),
        mascara("MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"),
        mascara("CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"),
        mascara("TAREAS", "V_TA_Tareas", "|Descripcion|IdTarea|"),
        mascara("UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"),
        mascara("DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"),
    });
}
