#include "printing/vouchers/corridaimpresion.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "printing/voucherdata/esunode.h"
#include "printing/vouchers/imprimeasientocomprobante.h"
#include "printing/vouchers/imprimircomprobante.h"
#include "printing/vouchers/obtieneimpresoracomprobante.h"
#include "printing/vouchers/printclass.h"
#include "settings/companydata.h"
#include "settings/globals.h"

#include <cmath>

namespace {

// The settings one run reads, all in one statement.
const QStringList ClavesCorrida = {
    QStringLiteral("CALLE"),        QStringLiteral("NUMERO"),
    QStringLiteral("CPOSTAL"),      QStringLiteral("LOCALIDAD"),
    QStringLiteral("PROVINCIA"),    QStringLiteral("TELEFONO"),
    QStringLiteral("Nombre"),       QStringLiteral("copias_efactura"),
    QStringLiteral("LEYENDACOMPROBANTES"), QStringLiteral("ImpresionPagosConSubReporte"),
    QStringLiteral("CBU"),
};

} // namespace

void ImprimirComprobante(const QString &TC, const QString &IdComprobante,
                         const QString &IdComplemento, const QString &ClaveReporte,
                         QStringList &SortFields, QString &FormulaSeleccion,
                         const QStringList &FormulasReporte, qint16 &TipoDestino,
                         bool SinFiltroComprobante, const QString &FechaAsiento,
                         const QString &Reporte, bool &EsContable, bool UnaCopia)
{
    CorridaImpresion(TC, IdComprobante, IdComplemento, ClaveReporte, SortFields,
                     FormulaSeleccion, FormulasReporte, TipoDestino, SinFiltroComprobante,
                     FechaAsiento, Reporte, EsContable, UnaCopia)
        .ejecuta();
}

CorridaImpresion::CorridaImpresion(const QString &tc, const QString &idComprobante,
                                   const QString &idComplemento, const QString &claveReporte,
                                   QStringList &sortFields, QString &formulaSeleccion,
                                   const QStringList &formulasReporte, qint16 &tipoDestino,
                                   bool sinFiltroComprobante, const QString &fechaAsiento,
                                   const QString &reporte, bool &esContable, bool unaCopia)
    : m_tc(tc)
    , m_tcRecortado(trimBlanks(tc).toUpper())
    , m_id(idComprobante)
    , m_complemento(idComplemento)
    , m_claveOriginal(claveReporte)
    , m_sortFields(sortFields)
    , m_seleccion(formulaSeleccion)
    , m_formulasReporte(formulasReporte)
    , m_tipoDestino(tipoDestino)
    , m_sinFiltro(sinFiltroComprobante)
    , m_fechaAsiento(fechaAsiento)
    , m_reporte(reporte)
    , m_esContable(esContable)
    , m_unaCopia(unaCopia)
    , m_impresion(printClass())
    , m_pasos(QStringLiteral("ImprimirComprobante"), Steps::RetryIgnore)
    , m_letra(idComprobante.mid(12, 1))
    , m_clave(claveReporte)
{}

void CorridaImpresion::ejecuta()
{
    m_pasos.run([&] { clasifica(); });
    if (m_pasos.left())
        return;
    if (m_esContable) {
        const bool centroCosto =
            trimBlanks(m_reporte).compare(u"Asientos con Centro de Costo", Qt::CaseInsensitive)
            == 0;
        m_pasos.run([&] {
            ImprimeAsientoComprobante(m_tc, m_id, m_fechaAsiento, centroCosto);
        });
        return;
    }
    m_pasos.run([&] { m_ajustes.lee(ClavesCorrida); });
    m_pasos.run([&] { datosEmpresa(); });
    m_pasos.run([&] { formulasEncabezado(); });
    m_pasos.run([&] { ajustesPuesto(); });
    m_pasos.run([&] { pruebaElectronico(); });
    if (m_unaCopia)
        m_copias = 1;
    m_pasos.run([&] { seleccionYArchivos(); });
    if (m_tcRecortado == u"FC" || m_tcRecortado == u"FP")
        m_pasos.run([&] { piePago(); });
    destinoEImpresora();
    despacho();
    if (m_pasos.left())
        return;
    m_pasos.run([&] { m_impresion.setValorCierre(30); });
}

bool CorridaImpresion::esTipo(std::initializer_list<QAnyStringView> tipos) const
{
    return EsUnoDe(m_tcRecortado, tipos);
}

void CorridaImpresion::clasifica()
{
    ado::Recordset rs;
    gDB_Dll().AbrirRecordset(
        QStringLiteral("SELECT SISTEMA FROM V_TA_CPTE with(nolock) WHERE CODIGO = ")
            + DB_Dll::textLiteral(m_tc),
        rs);
    while (!rs.eof()) {
        const QString sistema = trimBlanks(gUtil().TextoDeCampo(rs.field(QStringLiteral("SISTEMA"))));
        if (sistema.compare(u"CONTABLE", Qt::CaseInsensitive) == 0)
            m_esContable = true;
        if (sistema.compare(u"STOCK", Qt::CaseInsensitive) == 0)
            m_esStock = true;
        rs.moveNext();
    }
    gDB_Dll().CierraRecordset(rs);
    if (m_tcRecortado == u"NCPE" || m_tcRecortado == u"RN")
        m_esContable = true;
}

void CorridaImpresion::datosEmpresa()
{
    QString unidad;
    if (esTipo({"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK",
                "TKFC", "CB", "CBFP", "CBCT", "OPG", "PG", "REC"})) {
        ado::Recordset rs;
        gDB_Dll().AbrirRecordset(
            QStringLiteral("SELECT UNegocio FROM v_mv_cpte with(nolock) WHERE TC = ")
                + DB_Dll::textLiteral(m_tc) + QStringLiteral(" AND IdComprobante = ")
                + DB_Dll::textLiteral(m_id),
            rs);
        if (!rs.eof())
            unidad = gUtil().TextoDeCampo(rs.field(QStringLiteral("UNegocio")));
        gDB_Dll().CierraRecordset(rs);
    }
    QString puntoDeVenta;
    DatosEmpresaUNegocio(unidad, m_empresa, m_cuit, m_inicioActividades, m_ingresosBrutos,
                         m_condicionIva, puntoDeVenta, m_direccion);
    // Vouchers always print the company-wide address, also for a unit with one of its own.
    auto a = [&](const char *clave) { return trimBlanks(m_ajustes.valor(QLatin1String(clave))); };
    m_domicilio = a("CALLE") + u' ' + a("NUMERO") + QStringLiteral(" (") + a("CPOSTAL")
        + QStringLiteral(") ") + a("Localidad") + QStringLiteral(" - ") + a("PROVINCIA");
    // A wrapped address line breaks before the phone, never after its label or inside it.
    m_direccion = m_domicilio + QStringLiteral(" Tel:") + QChar(0x00A0)
        + a("TELEFONO").replace(u' ', QChar(0x00A0));
}

void CorridaImpresion::ajustesPuesto()
{
    QString usuario;
    qint16 lineas = 0;
    ObtieneImpresoraComprobante(m_tcRecortado == u"PEC" ? QStringLiteral("PE") : m_tc, m_letra,
                                m_impresora, m_copias, lineas, m_destinoDefault, usuario);
}

void CorridaImpresion::pruebaElectronico()
{
    ado::Recordset rs;
    gDB_Dll().AbrirRecordset(
        QStringLiteral("SELECT TC FROM V_MV_CPTE_ELECTRONICOS with(nolock) WHERE TC = ")
            + DB_Dll::textLiteral(m_tc) + QStringLiteral(" AND IDCOMPROBANTE = ")
            + DB_Dll::textLiteral(m_id),
        rs);
    m_esElectronico = !rs.eof();
    gDB_Dll().CierraRecordset(rs);
    if (!m_esElectronico)
        return;
    const double copias = std::nearbyint(
        gUtil().TextoAImporte(m_ajustes.valor(QStringLiteral("copias_efactura"))).toDouble());
    m_copias = copias == 0 ? 1 : qint16(copias);
}
