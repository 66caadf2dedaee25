#include "printing/vouchers/corridaimpresion.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "errors/runtimeerror.h"
#include "platform/text/regional.h"
#include "printing/voucherdata/clavepuesto.h"
#include "printing/vouchers/mediosdepagorecibo.h"
#include "printing/vouchers/printclass.h"
#include "settings/globals.h"

namespace {

QString fit4(const QString &texto)
{
    return gUtil().AjustaTexto(texto, 4);
}

// A value inside a selection's quotes: its own apostrophes doubled, so that a name such as
// D'Angelo stays one value.
QString v(const QString &texto)
{
    QString doblado = texto;
    return doblado.replace(u'\'', QStringLiteral("''"));
}

QString importe(text::Currency monto)
{
    return monto == text::Currency() ? QString()
                                     : text::regional().formatNumber(monto, -1, false);
}

} // namespace

void CorridaImpresion::formulasEncabezado()
{
    m_formulas.clear();
    const QString localidad = m_ajustes.valor(QStringLiteral("LOCALIDAD"));
    const QString postal = m_ajustes.valor(QStringLiteral("CPOSTAL"));
    const QString telefono = trimBlanks(m_ajustes.valor(QStringLiteral("TELEFONO")));
    if (m_tcRecortado != u"IR" && !m_esStock) {
        agregaFormula(QStringLiteral("NombreEmpresa = '") + m_empresa + u'\'');
        agregaFormula(QStringLiteral("Direccion = '") + m_direccion + u'\'');
        agregaFormula(QStringLiteral("Localidad= '") + localidad + u'\'');
        agregaFormula(QStringLiteral("CodigoPostal= '") + postal + u'\'');
        agregaFormula(QStringLiteral("Telefono= 'Telefono:") + telefono + u'\'');
    }
    m_contacto = QStringList(4);
    if (!m_esStock)
        m_contacto = {QStringLiteral("Direccion = '") + m_direccion + u'\'',
                      QStringLiteral(" Localidad= '") + localidad + u'\'',
                      QStringLiteral("CodigoPostal= '") + postal + u'\'',
                      QStringLiteral("Telefono= 'Telefono:") + telefono + u'\''};
    const QString clave = trimBlanks(m_claveOriginal).toUpper();
    if (clave != u"STK5" && clave != u"STK7" && clave != u"RMC" && clave != u"STK5CLIENTE"
        && m_tcRecortado != u"T3" && m_tcRecortado != u"IR" && !m_esStock) {
        const QString condicion = gDB_Dll()
                                      .DatosTabla(QStringLiteral("TA_CONDIVA"), m_condicionIva,
                                                  QStringLiteral("DESCRIPCION"),
                                                  QStringLiteral("Codigo"), ado::adBSTR, QString(),
                                                  true, false)
                                      .toString();
        agregaFormula(QStringLiteral("Condicion IVA= 'IVA:") + condicion + u'\'');
        agregaFormula(QStringLiteral("CUIT= 'CUIT:") + m_cuit + u'\'');
        // What a voucher must show of its issuer besides: the electronic road hands these two
        // over in place of the town and the address, the others had no way to print them.
        agregaFormula(QStringLiteral("IngresosBrutos= '") + m_ingresosBrutos + u'\'');
        agregaFormula(QStringLiteral("InicioActividades= '") + m_inicioActividades + u'\'');
        // The account a credit invoice is to be paid into (the company's setting CBU).
        agregaFormula(QStringLiteral("CBU= '") + trimBlanks(m_ajustes.valor(QStringLiteral("CBU")))
                      + u'\'');
        // A withholding certificate names the agent's address, where a phone has no place.
        agregaFormula(QStringLiteral("Domicilio= '") + m_domicilio + u'\'');
    }
    if (!m_esStock)
        for (const QString &formula : m_formulasReporte)
            agregaFormula(formula);
}

void CorridaImpresion::une(const QString &condicion)
{
    if (!trimBlanks(m_seleccion).isEmpty())
        m_seleccion += QStringLiteral(" AND ");
    m_seleccion += condicion;
}

void CorridaImpresion::sortField0(const QString &campo)
{
    if (m_sortFields.isEmpty())
        runtimeerror::raise(runtimeerror::SubscriptOutOfRange);
    m_sortFields[0] = campo;
}

void CorridaImpresion::llamaReporte(const QString &clave, const QString &usuario,
                                    const QString &numero)
{
    m_clave = NombreReporte(clave, usuario, m_archivos, numero);
}

bool CorridaImpresion::esRetencion(const QString &clave) const
{
    const QString c = trimBlanks(clave).toUpper();
    return c == u"RETIGAN" || c == u"RETIBR" || c == u"RETIVA" || c == u"RETSUSS";
}

void CorridaImpresion::seleccionYArchivos()
{
    const QString id = trimBlanks(m_id);
    if (m_esStock) {
        une(QStringLiteral(" {V_MV_STOCK.TC} = '") + v(m_tc) + u'\'');
        if (!m_sinFiltro)
            une(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + v(id) + QStringLiteral("' "));
        sortField0(QString());
        llamaReporte(QStringLiteral("STK5"));
    }
    seleccionPorTipo();
}

void CorridaImpresion::seleccionPorTipo()
{
    const QString id = v(trimBlanks(m_id));
    const QString tipo = v(fit4(m_tc));
    const QString claveTipo = trimBlanks(m_tc) + u'-' + m_letra;
    const QString delComprobante = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id
        + QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + m_complemento
        + QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + v(ClavePuesto()) + u'\'';
    const QString sesion = v(gClaveSesion);
    const QString comanda = QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id
        + QStringLiteral("' AND {V_MV_CPTE.TC} = 'PE'");

    if (esTipo({"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC",
                "REC", "EEFC", "EENC", "EEND"})) {
        une(QStringLiteral(" {V_MV_CPTE.TC} = '") + tipo + u'\'');
        if (!m_sinFiltro)
            une(delComprobante);
        llamaReporte(claveTipo, QString(), trimBlanks(m_id));
        reglaOT2();
    } else if (esTipo({"OP"})) {
        une(QStringLiteral(" {V_MV_CPTE.TC} = '") + tipo + u'\'');
        if (!m_sinFiltro)
            une(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        sortField0(QStringLiteral("+{V_Mv_CpteInsumos.Id}"));
        llamaReporte(claveTipo);
    } else if (esTipo({"PE"})) {
        sortField0(QString());
        llamaReporte(QStringLiteral("ParteConsumoPE"));
    } else if (esTipo({"IR"})) {
        une(QStringLiteral(" {V_MV_STOCK.TC} = 'IR'"));
        if (!m_sinFiltro)
            une(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + id + QStringLiteral("' "));
        sortField0(QString());
        llamaReporte(QStringLiteral("IR-OC"));
    } else if (esTipo({"PEC", "PECO", "PEBA", "PEBR"})) {
        une(comanda);
        if (m_tcRecortado == u"PEC"
            && m_destinoDefault.compare(u"Impresora", Qt::CaseInsensitive) == 0)
            m_tipoDestino = m_impresion.DestinoImpresora();
        llamaReporte(m_tcRecortado == u"PEC"    ? QStringLiteral("COMANDA")
                     : m_tcRecortado == u"PECO" ? QStringLiteral("COMANDA_COCINA")
                     : m_tcRecortado == u"PEBA" ? QStringLiteral("COMANDA_BAR")
                                                : QStringLiteral("COMANDA_BAR2"));
    } else if (esTipo({"T3"})) {
        if (!m_sinFiltro)
            reemplaza(QStringLiteral("({v_mv_cpte.tc} = 'OT') and (")
                      + QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id
                      + QStringLiteral("' ") + u')');
        llamaReporte(QStringLiteral("RP_MV_3ros"), gClaveSesion);
    } else if (esTipo({"LQ"})) {
        reemplaza(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + id
                  + QStringLiteral("' AND {V_MV_CPTE.TC} = 'OT'"));
        llamaReporte(QStringLiteral("RP_Liq_Com"), gClaveSesion);
    } else if (esTipo({"STK5", "STK7"})) {
        if (trimBlanks(m_claveOriginal).compare(u"STK5CLIENTE", Qt::CaseInsensitive) != 0)
            llamaReporte(claveTipo);
    } else if (esTipo({"OPG"})) {
        reemplaza(QStringLiteral("{V_MV_CPTE.TC} = '") + tipo + u'\'');
        if (!m_sinFiltro) {
            if (esRetencion(m_claveOriginal))
                une(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + u'\'');
            else
                une(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id
                    + QStringLiteral("' and {AUX_MV_CPTE.USUARIO} = '") + sesion + u'\'');
        }
        if (!esRetencion(m_claveOriginal))
            llamaReporte(claveTipo);
    } else if (esTipo({"PG", "PGFP"}) && esRetencion(m_claveOriginal)) {
        reemplaza(QStringLiteral("{V_MV_CPTE.TC} = '") + tipo + u'\'');
        if (!m_sinFiltro)
            une(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + id + u'\'');
        llamaReporte(trimBlanks(m_claveOriginal));
    } else if (esTipo({"PG", "PGFP"})) {
        reemplaza(QStringLiteral("{AUX_MV_CPTE.TC} = '") + tipo + u'\'');
        une(QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + sesion + u'\'');
        if (!m_sinFiltro)
            une(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id
                + QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + m_complemento);
        llamaReporte(QStringLiteral("LiqOPG"));
    } else if (esTipo({"CB", "CBCT", "CBFP"})) {
        une(QStringLiteral(" {AUX_MV_CPTE.TC} = '") + tipo + u'\'');
        une(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + id
            + QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + m_complemento);
        une(QStringLiteral(" {AUX_MV_CPTE.USUARIO} = '") + sesion + u'\'');
        m_sortFields = QStringList{QString()};
        llamaReporte(claveTipo);
    } else if (esTipo({"AutOt"})) {
        une(QStringLiteral(" {V_MV_CPTE.TC} = '") + v(fit4(QStringLiteral("OT"))) + u'\'');
        if (!m_sinFiltro)
            une(delComprobante);
        sortField0(QStringLiteral("+{Aux_Mv_Cpte.ID}"));
        llamaReporte(QStringLiteral("AutOT"));
        m_archivos.fill(m_clave);
    } else if (esTipo({"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC",
                       "LQCO"})) {
        une(QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '") + id
            + QStringLiteral("' AND {C_MV_CPTE.TC} = '") + v(trimBlanks(m_tc)) + u'\'');
        llamaReporte(claveTipo);
    }
}

void CorridaImpresion::reglaOT2()
{
    if (trimBlanks(m_claveOriginal).compare(u"OT2", Qt::CaseInsensitive) != 0)
        return;
    auto segunda = [](const QString &archivo) -> QString {
        return archivo.chopped(qMin(4, int(archivo.size()))) + QStringLiteral("2.rpt");
    };
    m_clave = segunda(m_clave);
    for (QString &slot : m_archivos)
        slot = segunda(slot);
}

void CorridaImpresion::piePago()
{
    text::Currency efectivo, tarjeta, otros, cheque;
    QString tEfectivo, tTarjeta, tOtros, tCheque;
    ObtieneMediosDePagoRecibo(m_tc, m_id, efectivo, tarjeta, tEfectivo, tTarjeta, tOtros, otros,
                              tCheque, cheque);
    QString prefijo = QStringLiteral("Su pago: ");
    if (trimBlanks(tEfectivo + tTarjeta + tOtros + tCheque).isEmpty())
        prefijo.clear();
    QString leyenda = trimBlanks(m_ajustes.valor(QStringLiteral("LEYENDACOMPROBANTES")));
    if (!leyenda.isEmpty()) {
        if (efectivo + tarjeta + otros + cheque != text::Currency())
            leyenda = QString(22, u' ') + QStringLiteral("-> (") + leyenda + u')';
        else
            prefijo.clear();
    }
    agregaFormula(QStringLiteral("PieDePagina = '") + prefijo + tEfectivo + u' '
                  + importe(efectivo) + u' ' + tTarjeta + u' ' + importe(tarjeta) + u' '
                  + tOtros + u' ' + importe(otros) + tCheque + u' ' + importe(cheque) + leyenda
                  + u'\'');
}
