#include "controls/codesearch/catalogo.h"

#include <QStringList>

#include <functional>

namespace codesearch {

namespace {

constexpr auto CI = Qt::CaseInsensitive;

bool igual(const QString &a, const QString &b)
{
    return a.compare(b, CI) == 0;
}

bool unoDe(const QString &nombre, const QStringList &lista)
{
    return lista.contains(nombre, CI);
}

// "ID" and the name after its prefix, in the letter case passed, less one final "S" unless the
// table keeps it.
QString codigoDerivado(const QString &nombre, int largoPrefijo, bool quitaS = true)
{
    QString resto = nombre.mid(largoPrefijo);
    if (quitaS && resto.endsWith(u's', CI))
        resto.chop(1);
    return QStringLiteral("ID") + resto;
}

struct Fila
{
    std::function<bool(const QString &)> prueba;
    std::function<void(Catalogo &, const QString &)> efecto;
};

// A row that names both columns and does nothing else.
Fila fija(const QStringList &nombres, const QString &codigo, const QString &descripcion)
{
    return {[nombres](const QString &n) { return unoDe(n, nombres); },
            [codigo, descripcion](Catalogo &c, const QString &) {
                c.columnas = {codigo, descripcion};
            }};
}

// A family whose code column is derived from the name; `fijos` maps a name to its own column,
// `conS` keeps the final "S" of the names it lists.
Fila familia(const QStringList &nombres, int prefijo, const QString &descripcion,
             const QStringList &fijos = {}, const QStringList &conS = {},
             const QString &otraDescripcion = {}, const QString &nombreOtra = {})
{
    return {[nombres](const QString &n) { return unoDe(n, nombres); },
            [=](Catalogo &c, const QString &n) {
                QString codigo = codigoDerivado(n, prefijo, !unoDe(n, conS));
                for (int i = 0; i + 1 < fijos.size(); i += 2) {
                    if (igual(n, fijos[i]))
                        codigo = fijos[i + 1];
                }
                const bool otra = !nombreOtra.isEmpty() && igual(n, nombreOtra);
                c.columnas = {codigo, otra ? otraDescripcion : descripcion};
            }};
}

const QStringList VTa = {
    QStringLiteral("V_TA_ORIGEN"), QStringLiteral("V_TA_DESTINO"),
    QStringLiteral("V_TA_CATEGORIA"), QStringLiteral("V_TA_CPRA_VTA"),
    QStringLiteral("V_TA_MotivoStock"), QStringLiteral("V_TA_Rubros"),
    QStringLiteral("V_TA_TipoArticulo"), QStringLiteral("V_TA_Unidad"),
    QStringLiteral("V_TA_Tareas"), QStringLiteral("V_TA_Tecnicos"),
    QStringLiteral("V_TA_Deposito"), QStringLiteral("V_TA_MotivoCpra"),
    QStringLiteral("V_TA_MotivoVta"), QStringLiteral("V_TA_Bancos"),
    QStringLiteral("V_TA_Cajas")};

const QStringList Personal = {
    QStringLiteral("P_TA_EstadoCivil"), QStringLiteral("P_TA_Parentesco"),
    QStringLiteral("P_TA_ESTADOPOSTULANTE"), QStringLiteral("P_TA_TITULOs"),
    QStringLiteral("P_TA_IDIOMAS"), QStringLiteral("P_TA_Areas"),
    QStringLiteral("P_TA_EstadoBusqueda"), QStringLiteral("P_TA_Grupos"),
    QStringLiteral("P_TA_MotivoEgreso"), QStringLiteral("P_TA_ObraSocial"),
    QStringLiteral("P_TA_ZONARESIDENCIA"), QStringLiteral("P_MA_Empresas"),
    QStringLiteral("P_TA_FormasDePago"), QStringLiteral("P_TA_CentroMedico"),
    QStringLiteral("P_TA_Categorizacion"), QStringLiteral("P_TA_CONOCIMIENTOS"),
    QStringLiteral("P_TA_NIVELESTUDIO")};

const QStringList Ta = {QStringLiteral("TA_Rubros"), QStringLiteral("TA_TipoArticulo"),
                        QStringLiteral("TA_MotivoStock"), QStringLiteral("TA_Deposito"),
                        QStringLiteral("TA_Categoria")};

bool empieza(const QString &n, const char *prefijo)
{
    return n.startsWith(QLatin1String(prefijo), CI);
}

const QList<Fila> &primeraEtapa()
{
    static const QList<Fila> filas = {
        fija({QStringLiteral("vt_clientes")}, QStringLiteral("Codigo"),
             QStringLiteral("Razon_Social")),
        fija({QStringLiteral("vt_proveedores")}, QStringLiteral("Codigo"),
             QStringLiteral("Razon_Social")),
        {[](const QString &n) {
             return unoDe(n, {QStringLiteral("V_TA_Cpte"), QStringLiteral("TA_COMPROBANTES")});
         },
         [](Catalogo &c, const QString &) {
             c.columnas = {QStringLiteral("Codigo"), QStringLiteral("Descripcion")};
             c.argumento = QStringLiteral("VT_TA_Cpte");
         }},
        fija({QStringLiteral("V_TA_PERCEPCION")}, QStringLiteral("IDPERCEPCION"),
             QStringLiteral("DESCRIPCION")),
        fija({QStringLiteral("V_TA_RETENCIONES")}, QStringLiteral("IDRETENCION"),
             QStringLiteral("DESCRIPCION")),
        fija({QStringLiteral("V_TA_UNIDADNEGOCIO")}, QStringLiteral("CODIGO"),
             QStringLiteral("DESCRIPCION")),
        fija({QStringLiteral("V_ta_PoliticaPrecios")}, QStringLiteral("codigo"),
             QStringLiteral("Descripcion")),
        fija({QStringLiteral("V_TA_CATEGORIAARTICULO")}, QStringLiteral("idcategoria"),
             QStringLiteral("DESCRIPCION")),
        familia(VTa, 5, QStringLiteral("DESCRIPCION"),
                {QStringLiteral("V_TA_CPRA_VTA"), QStringLiteral("IDCOND_CPRA_VTA"),
                 QStringLiteral("V_TA_TipoArticulo"), QStringLiteral("IDTIPO")},
                {QStringLiteral("V_TA_Cajas")}, QStringLiteral("NOMBRE"),
                QStringLiteral("V_TA_Tecnicos")),
        familia(Personal, 5, QStringLiteral("Descripcion"), {}, {QStringLiteral("P_TA_Areas")},
                QStringLiteral("NombreEmpresa"), QStringLiteral("P_MA_Empresas")),
        fija({QStringLiteral("P_SINDICATOS")}, QStringLiteral("IdSindicato"),
             QStringLiteral("Descripcion")),
        familia({QStringLiteral("P_TA_Funciones")}, 5, QStringLiteral("DESCRIPCION"), {},
                {QStringLiteral("P_TA_Funciones")}),
        familia(Ta, 3, QStringLiteral("DESCRIPCION"),
                {QStringLiteral("TA_TipoArticulo"), QStringLiteral("IDTIPO")}),
        fija({QStringLiteral("P_MA_Clientes")}, QStringLiteral("IDCLIENTE"),
             QStringLiteral("RAZON_SOCIAL")),
        fija({QStringLiteral("TA_Cpte")}, QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")),
        fija({QStringLiteral("V_MA_MANTENIMIENTOS")}, QStringLiteral("CODIGO"),
             QStringLiteral("DESCRIPCION")),
        fija({QStringLiteral("V_TA_VENDEDORES")}, QStringLiteral("idvendedor"),
             QStringLiteral("NOMBRE")),
        {[](const QString &n) { return igual(n, QStringLiteral("V_MA_ARTICULOS")); },
         [](Catalogo &c, const QString &n) {
             c.columnas = {codigoDerivado(n, 5), QStringLiteral("DESCRIPCION")};
             c.articulos = true;
         }},
        fija({QStringLiteral("V_MV_COTIZAR")}, QStringLiteral("IDARTICULO"),
             QStringLiteral("COT_OBSERVACIONES")),
        familia({QStringLiteral("MA_ARTICULOS")}, 3, QStringLiteral("DESCRIPCION")),
        fija({QStringLiteral("MA_MODELOS")}, QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")),
        fija({QStringLiteral("MA_CHOFERES")}, QStringLiteral("CODIGO"),
             QStringLiteral("APELLIDO")),
        fija({QStringLiteral("MA_DESTINATARIOS")}, QStringLiteral("CODIGO"),
             QStringLiteral("NOMBRE")),
        fija({QStringLiteral("MA_VEHICULOS")}, QStringLiteral("PATENTE"),
             QStringLiteral("PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO")),
        fija({QStringLiteral("MV_EJERCICIOS")}, QStringLiteral("PERIODO"),
             QStringLiteral("DESCRIPCION")),
        fija({QStringLiteral("TA_USUARIOS")}, QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE")),
        {[](const QString &n) { return empieza(n, "TA_") || n.mid(4, 3).compare(
                                                                 QLatin1String("TA_"), CI) == 0; },
         [](Catalogo &c, const QString &n) {
             c.columnas = {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")};
             QString argumento = n;
             if (empieza(n, "FIS_")) {
                 argumento = n.mid(4);
                 c.tabla = c.tabla.mid(4);
             }
             if (igual(argumento, QStringLiteral("TA_COMPROBANTES_1"))) {
                 argumento = QStringLiteral("TA_COMPROBANTES");
                 c.tabla = argumento;
             }
             if (argumento != n)
                 c.argumento = argumento;
         }},
        {[](const QString &n) { return empieza(n, "MA_"); },
         [](Catalogo &c, const QString &n) {
             static const QStringList razonSocial = {
                 QStringLiteral("MA_PRO"), QStringLiteral("MA_VEN"), QStringLiteral("MA_TRA"),
                 QStringLiteral("MA_VIN"), QStringLiteral("MA_AGE"), QStringLiteral("MA_CLI")};
             c.columnas = {QStringLiteral("Codigo"),
                           unoDe(n.left(6), razonSocial) ? QStringLiteral("Razon_Social")
                                                         : QStringLiteral("Descripcion")};
         }},
        {[](const QString &n) { return empieza(n, "[MA"); },
         [](Catalogo &c, const QString &n) {
             if (empieza(n, "[MA_CA"))
                 c.columnas = {QStringLiteral("Codigo"), QStringLiteral("nombre")};
         }},
        {[](const QString &n) { return empieza(n, "MV_"); },
         [](Catalogo &c, const QString &n) {
             if (empieza(n, "MV_PRO"))
                 c.columnas = {QStringLiteral("ID"), QStringLiteral("ASUNTO")};
         }},
        {[](const QString &n) {
             return unoDe(n, {QStringLiteral("SERIE"), QStringLiteral("MPAGO")});
         },
         [](Catalogo &c, const QString &) {
             c.columnas = {QStringLiteral("CodigoOpcional"), QStringLiteral("Descripcion")};
             c.tabla = QStringLiteral("VT_MP_PAGOS");
         }},
        {[](const QString &n) { return igual(n, QStringLiteral("TC")); },
         [](Catalogo &c, const QString &) {
             c.columnas = {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")};
             c.argumento = QStringLiteral("TA_COMPROBANTES");
             c.tabla = QStringLiteral("TA_COMPROBANTES");
         }},
        fija({QStringLiteral("V_TA_MOTIVOS")}, QStringLiteral("CODIGO"),
             QStringLiteral("DESCRIPCION")),
        {[](const QString &n) { return igual(n, QStringLiteral("FECHA")); },
         [](Catalogo &c, const QString &) { c.calendario = true; }},
    };
    return filas;
}

void segundaEtapa(Catalogo &c)
{
    const QString &t = c.tabla;
    if (igual(t, QStringLiteral("MA_CUENTAS_CAJAYBANCO"))) {
        c.tabla = QStringLiteral("MA_CUENTAS");
        c.filtro = QStringLiteral("and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 "
                                  "AND CAJAYBANCO = 1");
        c.disponible = true;
    } else if (igual(t, QStringLiteral("MA_CUENTAS"))) {
        c.filtro = QStringLiteral(" and Dada_De_Baja = 0 ");
        c.disponible = true;
    } else if (igual(t, QStringLiteral("MA_CUENTAS/SOLOIMPUTABLES"))) {
        c.tabla = QStringLiteral("MA_CUENTAS");
        c.filtro = QStringLiteral(
            " and (TIPOVISTA IS NULL OR TIPOVISTA = '') AND (MEDIODEPAGO IS NULL OR MEDIODEPAGO "
            "= '' OR MEDIODEPAGO = 'RI' OR MEDIODEPAGO = 'RG' OR MEDIODEPAGO = 'RB')  AND "
            "TITULO = 0 AND Dada_De_Baja = 0 ");
        c.disponible = true;
    } else if (unoDe(t, {QStringLiteral("VT_PROVEEDORES"), QStringLiteral("VT_CLIENTES")})) {
        c.filtro = QStringLiteral("and Dada_De_Baja = 0");
        c.condicionVendedor = true;
    } else if (unoDe(t, {QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS")})) {
        c.filtro = QStringLiteral("and SUSPENDIDO = 0");
        c.disponible = true;
        // The article view is searched by its own columns, never by the last table's.
        if (!c.columnas.codigo)
            c.columnas = {QStringLiteral("IDARTICULO"), QStringLiteral("DESCRIPCION")};
    } else if (igual(t, QStringLiteral("MA_VINCULARI"))) {
        c.columnas = {QStringLiteral("IdContacto"), QStringLiteral("Nombre_y_Apellido")};
        c.disponible = true;
    } else if (igual(t, QStringLiteral("V_TA_FAMILIAS"))) {
        c.columnas = {QStringLiteral("IDFAMILIA"), QStringLiteral("DESCRIPCION")};
        c.disponible = true;
    }
}

} // namespace

Catalogo catalogo(const QString &nombre)
{
    Catalogo c;
    c.tabla = nombre.trimmed();
    bool encontrado = false;
    for (const Fila &fila : primeraEtapa()) {
        if (fila.prueba(nombre)) {
            fila.efecto(c, nombre);
            encontrado = true;
            break;
        }
    }
    if (!encontrado)
        c.disponible = false;
    segundaEtapa(c);
    return c;
}

} // namespace codesearch
