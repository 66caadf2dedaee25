#include "printing/receipts/recibopagocobranza.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "settings/globals.h"
#include "utilities/textutils.h"

namespace {

QString texto(const QVariant &valor)
{
    return gUtil().TextoDeCampo(valor);
}

// An amount as the receipt prints the applied vouchers: configured decimals, no grouping.
QString importeTexto(const QVariant &valor)
{
    return FmtMoneda(texto(valor), -1, false);
}

// The first row of a look-up on the main connection; an empty recordset when it has none.
ado::Recordset primeraFila(const QString &sql)
{
    return gDB_Dll().gCnn.execute(sql);
}

bool sinFila(const ado::Recordset &rs)
{
    return rs.state() != ado::adStateOpen || rs.eof();
}

} // namespace

QString ReciboPagoCobranza::filtroCuenta() const
{
    if (m_cuenta.isEmpty())
        return QString();
    return QStringLiteral(" AND CUENTA = ") + DB_Dll::textLiteral(m_cuenta);
}

void ReciboPagoCobranza::parteAplicada()
{
    m_filaAplicada = true;
    const QVariant tco = m_aplicados.value(QStringLiteral("TCO_ORIGEN"));
    const QVariant sucursal = m_aplicados.value(QStringLiteral("SUCURSAL_ORIGEN"));
    const QVariant numero = m_aplicados.value(QStringLiteral("NUMERO_ORIGEN"));
    const QVariant letra = m_aplicados.value(QStringLiteral("LETRA_ORIGEN"));
    const bool algunoNulo = tco.isNull() || sucursal.isNull() || numero.isNull()
        || letra.isNull();
    // The number as a reader knows it, "FC 0001-00000301-A", never the bare key.
    columna(QStringLiteral("COLUMNA2"),
            algunoNulo ? QVariant()
                       : QVariant(texto(tco).trimmed() + u' ' + texto(sucursal).trimmed() + u'-'
                                  + texto(numero).trimmed() + u'-' + texto(letra).trimmed()));
    const QString tcoAjustado = gUtil().AjustaTexto(texto(tco), 4);
    const QString idOrigen = texto(sucursal) + texto(numero) + texto(letra);
    const QString condicion = QStringLiteral(" with(nolock) WHERE TC = ")
        + DB_Dll::textLiteral(tcoAjustado) + QStringLiteral(" AND IDCOMPROBANTE = ")
        + DB_Dll::textLiteral(idOrigen) + filtroCuenta();
    QVariant fecha;
    QVariant importe;
    if (!m_asientosLideran) {
        bool compras = false;
        paso([&] {
            compras = gDB_Dll()
                          .DatosTabla(QStringLiteral("V_TA_CPTE"), texto(tco),
                                      QStringLiteral("SISTEMA"), QStringLiteral("Codigo"),
                                      ado::adBSTR, QString(), true, false)
                          .toString()
                          .trimmed()
                          .compare(QStringLiteral("COMPRAS"), Qt::CaseInsensitive)
                == 0;
        });
        paso([&] {
            ado::Recordset rs = primeraFila(
                QStringLiteral("SELECT FECHA, IMPORTE FROM ")
                + (compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE"))
                + condicion);
            if (sinFila(rs))
                rs = primeraFila(QStringLiteral("SELECT FECHA, IMPORTE FROM MV_ASIENTOS "
                                                "with(nolock) WHERE TC = ")
                                 + DB_Dll::textLiteral(tcoAjustado)
                                 + QStringLiteral(" AND SUCURSAL + NUMERO + LETRA = ")
                                 + DB_Dll::textLiteral(idOrigen) + filtroCuenta());
            if (!sinFila(rs)) {
                fecha = rs.value(QStringLiteral("FECHA"));
                importe = rs.value(QStringLiteral("IMPORTE"));
            }
        });
        columna(QStringLiteral("COLUMNA1"), texto(fecha));
        columna(QStringLiteral("COLUMNA9"), importeTexto(importe));
    } else {
        paso([&] {
            ado::Recordset rs =
                primeraFila(QStringLiteral("SELECT FECHA, IMPORTE FROM V_MV_CPTE") + condicion);
            if (!sinFila(rs)) {
                fecha = rs.value(QStringLiteral("FECHA"));
                importe = rs.value(QStringLiteral("IMPORTE"));
                return;
            }
            rs = primeraFila(
                QStringLiteral("SELECT FECHA, CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS "
                               "with(nolock) WHERE TC = ")
                + DB_Dll::textLiteral(tcoAjustado) + QStringLiteral(" AND SUCURSAL = ")
                + DB_Dll::textLiteral(texto(sucursal)) + QStringLiteral(" AND NUMERO = ")
                + DB_Dll::textLiteral(texto(numero)) + QStringLiteral(" AND LETRA = ")
                + DB_Dll::textLiteral(texto(letra)) + filtroCuenta());
            if (!sinFila(rs)) {
                const QVariant subdiario = rs.value(QStringLiteral("FECHASUBDIARIO"));
                fecha = subdiario.isNull() ? rs.value(QStringLiteral("FECHA")) : subdiario;
                importe = rs.value(QStringLiteral("CABIMPORTE"));
            }
        });
        columna(QStringLiteral("COLUMNA1"), texto(fecha));
        columna(QStringLiteral("COLUMNA9"), importeTexto(importe));
    }
    paso([&] {
        const ado::Recordset rs = primeraFila(
            QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION with(nolock) WHERE TCO_ORIGEN = ")
            + DB_Dll::textLiteral(tcoAjustado) + QStringLiteral(" AND SUCURSAL_ORIGEN = ")
            + DB_Dll::textLiteral(texto(sucursal)) + QStringLiteral(" AND NUMERO_ORIGEN = ")
            + DB_Dll::textLiteral(texto(numero)) + QStringLiteral(" AND LETRA_ORIGEN = ")
            + DB_Dll::textLiteral(texto(letra)) + filtroCuenta());
        columna(QStringLiteral("COLUMNA11"),
                sinFila(rs) ? QStringLiteral("0") : importeTexto(rs.value(QStringLiteral("SALDO"))));
    });
    columna(QStringLiteral("COLUMNA3"),
            importeTexto(m_aplicados.value(QStringLiteral("IMPORTE"))));
}

// The totals add the rounded amounts the row shows.
void ReciboPagoCobranza::sumaParteAplicada()
{
    if (!m_filaAplicada)
        return;
    const VornUtil &util = gUtil();
    paso([&] {
        m_importeCpte += util.TextoAImporte(columnaTexto(QStringLiteral("COLUMNA9")));
        m_importeAplicado += util.TextoAImporte(columnaTexto(QStringLiteral("COLUMNA3")));
        m_importeSaldo += util.TextoAImporte(columnaTexto(QStringLiteral("COLUMNA11")));
    });
}

void ReciboPagoCobranza::filasCancelatorias()
{
    QString tipos;
    if (m_tc.compare(QStringLiteral("CB"), Qt::CaseInsensitive) == 0
        || m_tc.compare(QStringLiteral("CBCT"), Qt::CaseInsensitive) == 0
        || m_tc.compare(QStringLiteral("CBFP"), Qt::CaseInsensitive) == 0)
        tipos = QStringLiteral("'NC', 'CB', 'CBCT', 'CBFP'");
    else if (m_tc.compare(QStringLiteral("PG"), Qt::CaseInsensitive) == 0
             || m_tc.compare(QStringLiteral("OPG"), Qt::CaseInsensitive) == 0
             || m_tc.compare(QStringLiteral("PGFP"), Qt::CaseInsensitive) == 0)
        tipos = QStringLiteral("'NCC', 'NCCP', 'ND', 'FC', 'PG', 'OPG', 'CJA', 'CC', 'RC'");
    if (m_pasos.left())
        return;
    if (tipos.isEmpty()) {
        gDB_Dll().CierraRecordset(m_aplicados);
        return;
    }
    // The receipt's own applications are told apart by type and number as the server compares
    // texts: without regard to letter case or the blanks around them.
    paso([&] {
        gDB_Dll().AbrirRecordset(
            QStringLiteral("SELECT * FROM MV_APLICACION with(nolock) WHERE TC_PRINT = ")
                + DB_Dll::textLiteral(m_tcAjustado) + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ")
                + DB_Dll::textLiteral(m_idComprobante) + QStringLiteral(" AND TC IN (") + tipos
                + u')' + filtroCuenta()
                + QStringLiteral(" AND NOT (LTRIM(RTRIM(TC)) = ")
                + DB_Dll::textLiteral(m_tc.trimmed())
                + QStringLiteral(" AND LTRIM(RTRIM(IDCOMPROBANTE)) = ")
                + DB_Dll::textLiteral(m_idComprobante.trimmed())
                + QStringLiteral(") ORDER BY IDCOMPROBANTE_PRINT"),
            m_aplicados);
    });
    const VornUtil &util = gUtil();
    while (!m_pasos.left() && m_aplicados.state() == ado::adStateOpen && !m_aplicados.eof()) {
        nuevaFila();
        paso([&] {
            const QString tc = texto(m_aplicados.value(QStringLiteral("TC")));
            columna(QStringLiteral("COLUMNA4"), tc);
            const QString id = texto(m_aplicados.value(QStringLiteral("IdComprobante"))).trimmed();
            columna(QStringLiteral("COLUMNA6"),
                    id.size() == 13 ? QString(tc.trimmed() + u' ' + id.left(4) + u'-'
                                              + id.mid(4, 8) + u'-' + id.right(1))
                                    : QString(tc + u' ' + id));
            const text::Currency importe =
                util.TextoAImporte(texto(m_aplicados.value(QStringLiteral("Importe"))));
            columna(QStringLiteral("COLUMNA8"), importeTexto(importe.toVariant()));
            m_importeMP += importe;
            columna(QStringLiteral("COLUMNA10"), QStringLiteral("   1"));
        });
        grabaFila();
        if (!mueve(m_aplicados))
            break;
    }
    gDB_Dll().CierraRecordset(m_aplicados);
}
