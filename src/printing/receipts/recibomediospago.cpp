#include "printing/receipts/recibopagocobranza.h"

#include "base/blanks.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "platform/text/regional.h"
#include "printing/voucherdata/esunode.h"
#include "settings/config.h"
#include "settings/globals.h"

namespace {

// As the server compares texts: letter case and trailing blanks ignored.
bool igual(const QString &a, const QString &b)
{
    return trimBlanksRight(a).compare(trimBlanksRight(b), Qt::CaseInsensitive) == 0;
}

// "########0.00": two decimals, no grouping, the regional decimal mark.
QString importeMedio(text::Currency importe)
{
    return text::regional().formatNumber(importe, 2, false);
}

} // namespace

QString ReciboPagoCobranza::asiento(const QString &campo) const
{
    if (m_asientos.state() != ado::adStateOpen || m_asientos.eof())
        return QString();
    return gUtil().TextoDeCampo(m_asientos.value(campo));
}

// Examines journal lines from the current one until one of them is handled or the lines end;
// the lines passed over are those no case takes.
void ReciboPagoCobranza::pasoMedioDePago()
{
    while (!m_pasos.left() && m_asientos.state() == ado::adStateOpen && !m_asientos.eof()) {
        bool tratada = false;
        if (!paso([&] { tratada = examinaLinea(); }) || tratada)
            return;
        if (!mueve(m_asientos))
            return;
    }
}

bool ReciboPagoCobranza::examinaLinea()
{
    const QString cuenta = asiento(QStringLiteral("Cuenta"));
    const FilaCuenta sinCuenta;
    const FilaCuenta &fila = cuenta.isEmpty() ? sinCuenta
                                              : m_cuentasCache.porCodigoRecortado(cuenta);
    const bool efectivo = fila.hallada && mediopago::esEfectivo(fila.medioDePago);

    const QString cuentaAplicada = m_aplicados.state() == ado::adStateOpen && !m_aplicados.eof()
        ? gUtil().TextoDeCampo(m_aplicados.value(QStringLiteral("CUENTA")))
        : QString();
    const bool propia =
        (!m_cuenta.isEmpty() && igual(m_cuenta, cuenta) && igual(cuenta, cuentaAplicada))
        || (efectivo && igual(m_cuenta, cuenta));

    if (!propia && igual(m_cuentaDescuento, m_cuenta))
        m_cuentaDescuento.clear();
    if (m_concepto.trimmed().isEmpty())
        m_concepto = asiento(QStringLiteral("Detalle")).trimmed();

    const auto retencion = [&](const char *codigo) {
        return !cuenta.isEmpty()
            && m_cuentasCache.porCodigo(cuenta).esRetencion(QLatin1String(codigo));
    };
    const auto suma = [&](text::Currency &total) {
        total += gUtil().TextoAImporte(asiento(QStringLiteral("Importe")));
        return true;
    };
    if (retencion("RO")) {
        const bool suss = igual(Cfg(QStringLiteral("CTA_RET_OTRA_") + cuenta, QString()),
                                QStringLiteral("SU"));
        return suma(suss ? m_retSUSS : m_retOtras);
    }
    if (retencion("RI"))
        return suma(m_retIVA);
    if (retencion("RB"))
        return suma(m_retIBrtos);
    if (retencion("RG"))
        return suma(m_retGanancias);
    if (!m_cuentaDescuento.isEmpty() && igual(cuenta, m_cuentaDescuento))
        return suma(m_descuentosOtorgados);
    if (efectivo && !propia) {
        lineaEfectivo(fila.descripcion);
        return true;
    }
    const bool bancaria = fila.hallada && !cuenta.trimmed().isEmpty();
    if (fila.hallada
        && (mediopago::es(fila.medioDePago, QStringLiteral("CH"))
            || (bancaria && mediopago::esBanco(fila.medioDePago, fila.tipoVista))
            || (bancaria && !propia && mediopago::es(fila.medioDePago, QStringLiteral("DB"))))) {
        lineaCheque(fila.descripcion);
        return true;
    }
    if (fila.hallada && !propia && mediopago::es(fila.medioDePago, QStringLiteral("TJ"))) {
        lineaTarjeta(fila.descripcion);
        return true;
    }
    // "DC" looks its account up even when the code is blank.
    const FilaCuenta &filaDC = cuenta.isEmpty() ? m_cuentasCache.porCodigoRecortado(cuenta)
                                                : fila;
    if (filaDC.hallada && !propia && mediopago::es(filaDC.medioDePago, QStringLiteral("DC"))) {
        columna(QStringLiteral("COLUMNA4"), filaDC.descripcion);
        lineaEfectivo(filaDC.descripcion);
        return true;
    }
    return false;
}

// Cash and "DC" lines. A foreign-currency line without a usable rate (Null or 0) leaves the
// quantity empty.
void ReciboPagoCobranza::lineaEfectivo(const QString &descripcion)
{
    columna(QStringLiteral("COLUMNA4"), descripcion);
    const QString debeHaber = asiento(QStringLiteral("Debe-Haber"));
    const bool debe = igual(debeHaber, QStringLiteral("D"));
    const bool haber = igual(debeHaber, QStringLiteral("H"));
    bool negar = EsUnoDe(m_tc, {"CB", "CBFP"}) && haber;
    if (!m_asientosLideran && EsUnoDe(m_tc, {"PGFP", "OPG", "PG"}) && debe)
        negar = true;
    const QString importeTexto = asiento(QStringLiteral("Importe"));
    text::Currency importe = gUtil().TextoAImporte(importeTexto);
    if (negar)
        importe = -importe;
    columna(QStringLiteral("COLUMNA8"), importeMedio(importe));
    m_importeMP += importe;
    columna(QStringLiteral("COLUMNA10"), asiento(QStringLiteral("Moneda")));
    const QString cotizacionTexto = asiento(QStringLiteral("Cotizacion"));
    columna(QStringLiteral("COLUMNA12"), cotizacionTexto);
    if (!m_asientosLideran)
        return;
    if (gUtil().TextoAImporte(asiento(QStringLiteral("Moneda"))) > text::Currency::fromInteger(1)) {
        const text::Currency cotizacion = gUtil().TextoAImporte(cotizacionTexto);
        QString cantidad;
        if (cotizacion != text::Currency())
            cantidad = text::regional().formatNumber(
                gUtil().TextoAImporte(importeTexto).toDouble() / cotizacion.toDouble(), -1,
                false);
        columna(QStringLiteral("COLUMNA13"), cantidad);
        columna(QStringLiteral("COLUMNA6"), QStringLiteral("Cotiz: ") + cotizacionTexto
                                                + QStringLiteral(" Cant: ") + cantidad);
    } else {
        columna(QStringLiteral("COLUMNA13"), importeTexto);
    }
}

void ReciboPagoCobranza::lineaCheque(const QString &descripcion)
{
    const QVariant propio = m_asientos.value(QStringLiteral("ChPropio"));
    columna(QStringLiteral("COLUMNA4"),
            descripcion
                + (!propio.isNull() && propio.toBool() ? QStringLiteral("(Propio)") : QString()));
    const QString documento = asiento(QStringLiteral("NROCOMPROBANTEBANCARIO")).toUpper();
    const QString observacion = asiento(QStringLiteral("tj_observaciones")).trimmed();
    if (m_incluirCuitLibrador && !observacion.isEmpty())
        columna(QStringLiteral("COLUMNA5"), documento + QStringLiteral(" (")
                                                + QString(observacion).replace(u'-', u'/')
                                                + u')');
    else
        columna(QStringLiteral("COLUMNA5"), documento);
    const QString banco = asiento(QStringLiteral("IdBanco"));
    const QString nombre = gDB_Dll()
                               .DatosTabla(QStringLiteral("V_TA_BANCOS"), banco,
                                           QStringLiteral("DESCRIPCION"),
                                           QStringLiteral("IDBANCO"), ado::adBSTR, QString(),
                                           true, false)
                               .toString();
    columna(QStringLiteral("COLUMNA6"), banco + u'-' + nombre);
    columna(QStringLiteral("COLUMNA7"), asiento(QStringLiteral("vencimiento")));
    importeMedioDePago();
}

// Card lines always carry "(Propio)".
void ReciboPagoCobranza::lineaTarjeta(const QString &descripcion)
{
    columna(QStringLiteral("COLUMNA4"), descripcion + QStringLiteral("(Propio)"));
    columna(QStringLiteral("COLUMNA5"), asiento(QStringLiteral("TJ_NroCupon")).toUpper());
    const QVariant socio = m_asientos.value(QStringLiteral("TJ_NroSocio"));
    columna(QStringLiteral("COLUMNA6"),
            socio.isNull() ? QVariant()
                           : QVariant(QString(QStringLiteral("Socio: ")
                                              + gUtil().TextoDeCampo(socio))));
    columna(QStringLiteral("COLUMNA7"),
            QStringLiteral(" Nº Cuotas ") + asiento(QStringLiteral("TJ_cuotas")));
    importeMedioDePago();
}

// The amount as stored, whatever the side; a Null amount reads as 0.
void ReciboPagoCobranza::importeMedioDePago()
{
    const text::Currency importe = gUtil().TextoAImporte(asiento(QStringLiteral("Importe")));
    columna(QStringLiteral("COLUMNA8"), importeMedio(importe));
    m_importeMP += importe;
    columna(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
}
