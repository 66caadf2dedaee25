#include "replication/clavestabla.h"

#include <QStringList>

#include <vector>

namespace {

// How a key is made from the table's own name: "ID" and a part of the name.
enum class Derivada {
    No,
    TrasVTA,      // after the first "V_TA_", a final "S" dropped
    DesdeSexto,   // from the sixth character, a final "S" dropped
    DesdeSextoEntero,
    TrasTA,       // after the first "TA_", a final "S" dropped
};

struct Regla
{
    const char *tabla;
    QStringList claves;
    Derivada derivada = Derivada::No;
};

QStringList k(std::initializer_list<const char *> nombres)
{
    QStringList lista;
    for (const char *n : nombres)
        lista.append(QString::fromLatin1(n));
    return lista;
}

// Names are unique across the list, so the order of the family's rules does not matter here;
// the prefix rules below apply only to names not listed.
const std::vector<Regla> &reglas()
{
    static const std::vector<Regla> lista = {
        {"V_TA_CategoriaArticulo", k({"IdCategoria"})},
        {"s_ta_equiv", k({"IDARTICULO", "IDUNIDAD", "IDUNIDAD_EQUIV"})},
        {"V_MA_ARTCATREL", k({"IDARTICULO", "IDCATEGORIA"})},
        {"V_TA_INTERODBC", k({"Proveedor"})},
        {"AC_VENTASDIARIA", k({"UNEGOCIO", "FECHA", "IDARTICULO"})},
        {"AC_VENTASMES", k({"UNEGOCIO", "FECHA", "IDARTICULO"})},
        {"ta_cai", k({"cuenta", "cai", "vencimiento", "tc", "Sucursal", "Letra"})},
        {"V_TA_Cpte", k({"CODIGO", "TALONARIO"})},
        {"V_TA_PERCEPCION", k({"IDPERCEPCION"})},
        {"V_TA_RETENCIONES", k({"IDRETENCION"})},
        {"V_ta_PoliticaPrecios", k({"codigo"})},
        {"V_TA_TarifaFlete", k({"IdTarifaFlete"})},
        {"V_TA_UnidadNegocio", k({"Codigo"})},
        {"V_TA_FAMILIAS", k({"IdFamilia"})},
        {"V_TA_FAMILIAS_USUARIOS", k({"GrupoUser", "IdFamilia"})},
        {"V_TA_Cajas", k({"IDCajas"})},
        {"V_TA_Bancos", {}, Derivada::TrasVTA},
        {"V_TA_MotivoVta", {}, Derivada::TrasVTA},
        {"V_TA_MotivoCpra", {}, Derivada::TrasVTA},
        {"V_TA_Deposito", {}, Derivada::TrasVTA},
        {"V_TA_Tecnicos", {}, Derivada::TrasVTA},
        {"V_TA_Tareas", {}, Derivada::TrasVTA},
        {"V_TA_Unidad", {}, Derivada::TrasVTA},
        {"V_TA_TipoArticulo", k({"IDTIPO"})},
        {"V_TA_Rubros", {}, Derivada::TrasVTA},
        {"V_TA_MotivoStock", {}, Derivada::TrasVTA},
        {"V_TA_CPRA_VTA", k({"IDCOND_CPRA_VTA"})},
        {"V_TA_CATEGORIA", {}, Derivada::TrasVTA},
        {"V_TA_DESTINO", {}, Derivada::TrasVTA},
        {"V_TA_ORIGEN", {}, Derivada::TrasVTA},
        {"P_TA_NIVELESTUDIO", {}, Derivada::DesdeSexto},
        {"P_TA_CONOCIMIENTOS", {}, Derivada::DesdeSexto},
        {"P_TA_Categorizacion", {}, Derivada::DesdeSexto},
        {"P_TA_CentroMedico", {}, Derivada::DesdeSexto},
        {"P_TA_FormasDePago", {}, Derivada::DesdeSexto},
        {"P_MA_Empresas", {}, Derivada::DesdeSexto},
        {"P_TA_ZONARESIDENCIA", {}, Derivada::DesdeSexto},
        {"P_TA_ObraSocial", {}, Derivada::DesdeSexto},
        {"P_TA_MotivoEgreso", {}, Derivada::DesdeSexto},
        {"P_TA_Grupos", {}, Derivada::DesdeSexto},
        {"P_TA_EstadoBusqueda", {}, Derivada::DesdeSexto},
        {"P_TA_Areas", {}, Derivada::DesdeSextoEntero},
        {"P_TA_IDIOMAS", {}, Derivada::DesdeSexto},
        {"P_TA_TITULOs", {}, Derivada::DesdeSexto},
        {"P_TA_ESTADOPOSTULANTE", {}, Derivada::DesdeSexto},
        {"P_TA_Parentesco", {}, Derivada::DesdeSexto},
        {"P_TA_EstadoCivil", {}, Derivada::DesdeSexto},
        {"P_SINDICATOS", k({"IdSindicato"})},
        {"P_TA_Funciones", {}, Derivada::DesdeSextoEntero},
        {"TA_Categoria", {}, Derivada::TrasTA},
        {"TA_Deposito", {}, Derivada::TrasTA},
        {"TA_MotivoStock", {}, Derivada::TrasTA},
        {"TA_TipoArticulo", k({"IDTIPO"})},
        {"TA_Rubros", {}, Derivada::TrasTA},
        {"P_MA_Clientes", k({"IDCLIENTE"})},
        {"TA_Cpte", k({"CODIGO", "DESCRIPCION"})},
        {"V_MA_ARTICULOS", k({"IDARTICULO"})},
        {"MA_ARTICULOS", k({"IDARTICULO", "DESCRIPCION"})},
        {"MA_MODELOS", k({"TIPO_REG", "NOMBRE", "SECUENCIA"})},
        {"MA_CHOFERES", k({"CODIGO", "NOMBRES"})},
        {"MA_DESTINATARIOS", k({"CODIGO", "NOMBRE"})},
        {"MA_VEHICULOS", k({"PATENTE", "MODELO"})},
        {"MA_VINCULARI_CUENTAS", k({"IDCONTACTO", "CUENTA"})},
        {"MA_VINCULARI", k({"IDCONTACTO"})},
        {"MV_EJERCICIOS", k({"PERIODO"})},
        {"TA_USUARIOS", k({"NOMBRE", "GRUPO"})},
        {"MV_APLICACION", k({"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "TCO_ORIGEN",
                             "IDCOMPROBANTE_ORIGEN", "IDCOMPROBANTE_PRINT"})},
        {"MV_ASIENTOS", k({"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA",
                           "[NUMERO ASIENTO]", "MES_OPERATIVO"})},
        {"MV_ASIENTOSCCOSTO", k({"PERIODO", "MES_OPERATIVO", "[NUMERO ASIENTO]", "CUENTA",
                                 "SECUENCIA", "CCOSTO", "TIPO_REG"})},
        {"MA_CUENTASCCOSTO", k({"CODIGO", "CCOSTO"})},
        {"MA_CUENTASCCOSTO_UNEG", k({"CODIGO", "CCOSTO", "UNEGOCIO"})},
        {"MA_CUENTAS_CCDIST", k({"ID"})},
        {"TA_REPORTES", k({"NOMBRE"})},
        {"ta_configuracion", k({"Clave"})},
        {"ta_cotizacion", k({"FECHA_HORA"})},
        {"ta_config_form", k({"Formulario", "Usuario", "TipoObjeto", "Nombre"})},
        {"TA_CONFIG_IMP_CPTE", k({"tc", "letra", "usuario"})},
        {"TA_LOGOS", k({"IDLOGO"})},
        {"ta_cuentasiva", k({"CFI_IVARI"})},
        {"ta_menu", k({"Menu", "Clave"})},
        {"TA_RANGOS_DATOS_ADIC", k({"DESCRIPCION"})},
        {"TA_TAREAS", k({"USUARIO", "SISTEMA", "TAREA"})},
        {"TA_VISTAS", k({"Nombre", "Campo", "TipoVista"})},
        {"TA_MONEDAS_BILLETE", k({"CUENTA", "DENOMINACION"})},
        {"MA_CUENTAS_USUARIOS", k({"GrupoUser", "Cuenta"})},
        {"MA_CUENTAS", k({"codigo"})},
        {"MA_CUENTASSUC", k({"CODIGO", "SUCURSAL"})},
        {"MA_CUENTAS_AUTOCPTES", k({"CUENTA", "SUCURSALCUENTA"})},
        {"MA_CUENTAS_SALDOS", k({"CUENTA", "IDVENDEDOR"})},
        {"MA_ClavePIN", k({"CUENTA", "MOTIVO", "FECHASOLICITUD"})},
        {"MA_SUBDIARIOSCOMPROBANTES", k({"SUBDIARIO", "TC"})},
        {"MA_CALENDARIO", k({"FECHA"})},
        {"MA_CASH_CONTROL", k({"ID"})},
        {"MA_CASH-DETALLE", k({"ID"})},
        {"MA_CASH_PROYECTADO", k({"ID"})},
        {"MA_CASH_CTAS_PRINCIPALES", k({"ID"})},
        {"MA_CASH-GRUPO", k({"CODIGO_CASH"})},
        {"v_ta_input_compras", k({"IdMotivoCpra", "CondIva"})},
        {"v_ta_input_ventas", k({"IdMotivoVta", "CondIva"})},
        {"v_ta_colores", k({"Color"})},
        {"v_ta_ctrl_chequeras", k({"idbanco", "Serie", "Talonario"})},
        {"v_ta_cuentascomision", k({"id"})},
        {"v_ta_interfaces", k({"nombre"})},
        {"V_TA_Interfaces_Detalle", k({"INTERFACE", "NOMBRE_CAMPO"})},
        {"V_TA_Interfaces_asignacionCampos",
         k({"INTERFACE", "CAMPO_ORIGEN", "CAMPO_TABLA", "TABLA_ORIGEN", "CAMPO"})},
        {"V_TA_Interfaces_EquiSueldo", k({"TIPO", "SECUENCIA"})},
        {"V_TA_Interfaces_Equivalencia", k({"INTERFACE", "CAMPO_ORIGEN", "CAMPO"})},
        {"V_TA_INTERFACES_FILTROS", k({"NOMBRE_INTERFACE", "CAMPO"})},
        {"v_ta_vendedores", k({"idvendedor"})},
        {"v_ta_vendedorescm", k({"idvendedor"})},
        {"P_MA_FAMILIAR", k({"IDEMPRESA", "LEGAJO", "APELLIDO", "NOMBRE"})},
        {"P_MA_LEGAJOS", k({"IDEMPRESA", "LEGAJO"})},
        {"V_MA_INSUMOS", k({"IDARTICULO", "IDARTICULOINSUMO"})},
        {"V_MA_PRECIOS", k({"IDLISTA", "TipoLista", "IDARTICULO"})},
        {"V_MA_PRECIOSCAB", k({"IDLISTA", "TIPOLISTA"})},
        {"V_MV_STATUS", k({"TC", "IDCOMPROBANTE", "IDTAREA", "FECHAHORA"})},
        {"V_MV_CPTE", k({"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO"})},
        {"V_MV_CPTE_ELECTRONICOS", k({"TC", "IDCOMPROBANTE", "IDREQUERIMIENTO"})},
        {"V_MV_CPTE_OBSERV", k({"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA"})},
        {"V_MV_CPTEACCIONES", k({"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION",
                                 "FECHAHORA", "SYSTEMUSER"})},
        {"V_MV_CPTEDOC", k({"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "DOCUMENTO"})},
        {"V_MV_CPTEENCOMISION", k({"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "IMPORTE"})},
        {"V_MV_CPTEINSUMOS",
         k({"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "SECUENCIA"})},
        {"V_MV_CPTETAREAS", k({"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "SECUENCIA"})},
        {"V_MV_CPTETERCEROS", k({"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "DETALLE"})},
        {"C_MV_CPTE", k({"TC", "IDCOMPROBANTE", "CUENTA"})},
        {"C_MV_CPTE_OBSERV", k({"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS"})},
        {"C_MV_CPTEINSUMOS", k({"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "CANTIDAD"})},
        {"C_MV_CPTETAREAS", k({"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "HORAS"})},
        {"P_MV_CTROLHORARIOS", k({"IDEMPRESA", "LEGAJO", "FECHAOPERATIVA"})},
        {"P_MV_LIQUIDACIONES", k({"EMPRESA", "NRO_LiQ", "LEGAJO", "PRIORIDAD", "CONCEPTO"})},
        {"P_MV_LIQUIDACIONESCAB", k({"EMPRESA", "NRO_LiQ", "LEGAJO"})},
        {"V_MV_COMANDA", k({"COMANDA", "IDCOMPROBANTE", "IDCOMPROBANTEG"})},
        {"V_MV_PRECIOSHIS", k({"FECHAHORA", "IDARTICULO", "USUARIO"})},
        {"V_MV_STOCK", k({"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "IDARTICULO"})},
    };
    return lista;
}

QString sinSFinal(QString texto)
{
    if (texto.endsWith(u'S', Qt::CaseInsensitive))
        texto.chop(1);
    return texto;
}

QString derivar(const QString &tabla, Derivada derivada)
{
    switch (derivada) {
    case Derivada::TrasVTA:
        return QStringLiteral("ID")
            + sinSFinal(tabla.mid(tabla.indexOf(QStringLiteral("V_TA_"), 0, Qt::CaseInsensitive)
                                  + 5));
    case Derivada::DesdeSexto:
        return QStringLiteral("ID") + sinSFinal(tabla.mid(5));
    case Derivada::DesdeSextoEntero:
        return QStringLiteral("ID") + tabla.mid(5);
    case Derivada::TrasTA:
        return QStringLiteral("ID")
            + sinSFinal(tabla.mid(tabla.indexOf(QStringLiteral("TA_"), 0, Qt::CaseInsensitive)
                                  + 3));
    case Derivada::No:
        break;
    }
    return QString();
}

// Names no rule lists, by their prefix.
QStringList porPrefijo(const QString &tabla)
{
    const QString inicio = tabla.left(3).toUpper();
    const QString seis = tabla.left(6).toUpper();
    if (inicio == u"TA_")
        return k({"CODIGO"});
    if (inicio == u"MA_") {
        if (seis == u"MA_PRO" || seis == u"MA_VEN" || seis == u"MA_TRA" || seis == u"MA_AGE")
            return k({"Codigo", "Razon_Social"});
        if (seis == u"MA_CLI")
            return k({"Codigo", "Codigo_sucursal"});
        if (seis == u"MA_VIN")
            return k({"id"});
        if (seis == u"MA_CUE")
            return k({"CODIGO"});
        if (seis == u"MA_EST")
            return k({"ID"});
        return k({"Codigo"});
    }
    if (inicio == u"[MA")
        return seis == u"[MA_CA" ? k({"Codigo", "nombre"}) : QStringList();
    if (inicio == u"MV_") {
        if (seis == u"MV_PRO")
            return k({"ID", "ASUNTO"});
        if (seis == u"MV_AGE")
            return k({"ID"});
    }
    return QStringList();
}

} // namespace

QString sinPrefijoAdmin(const QString &tabla)
{
    return QString(tabla).remove(QStringLiteral("@ADMIN_"), Qt::CaseInsensitive);
}

std::array<QString, 8> clavesTabla(const QString &nombre)
{
    const QString tabla = sinPrefijoAdmin(nombre);
    QStringList claves;
    bool hallada = false;
    for (const Regla &regla : reglas()) {
        if (tabla.compare(QLatin1String(regla.tabla), Qt::CaseInsensitive) != 0)
            continue;
        claves = regla.derivada == Derivada::No ? regla.claves
                                                : QStringList{derivar(tabla, regla.derivada)};
        hallada = true;
        break;
    }
    if (!hallada)
        claves = porPrefijo(tabla);
    std::array<QString, 8> resultado;
    for (int i = 0; i < 8 && i < claves.size(); ++i)
        resultado[i] = claves[i];
    return resultado;
}

void ClavesTabla(const QString &Tabla, QString &Clave1, QString &Clave2, QString &Clave3,
                 QString &Clave4, QString &Clave5, QString &Clave6, QString &Clave7,
                 QString &Clave8)
{
    const std::array<QString, 8> c = clavesTabla(Tabla);
    Clave1 = c[0];
    Clave2 = c[1];
    Clave3 = c[2];
    Clave4 = c[3];
    Clave5 = c[4];
    Clave6 = c[5];
    Clave7 = c[6];
    Clave8 = c[7];
}
