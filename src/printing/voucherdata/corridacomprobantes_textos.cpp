// The voucher-wide texts: header row and header text, footer row, amount in words and payment
// terms. Texts reach the statements as SQL literals, apostrophes doubled, so a note with an
// apostrophe is written like any other.
#include "printing/voucherdata/corridacomprobantes.h"

#include "database/db_dll.h"
#include "settings/config.h"

namespace {

const char *const encabezado = "GrabaEncabezado";

} // namespace

// The text of the voucher's first "EN" note; `hay` false when it has none. The header is
// written and later updated from the same note, so a good read serves both; a failed one is
// tried again.
QString CorridaComprobantes::textoEncabezado(bool &hay)
{
    if (m_encabezadoLeido) {
        hay = m_hayEncabezado;
        return m_textoEncabezado;
    }
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + m_condicionCpte
                            + QStringLiteral(" AND Tipo_Obs = 'EN' "),
                        rs);
    const bool abierto = rs.state() == ado::adStateOpen;
    hay = abierto && !rs.eof();
    const QString textoNota = hay ? texto(rs, QStringLiteral("Observacion")) : QString();
    m_db.CierraRecordset(rs);
    m_encabezadoLeido = abierto;
    m_hayEncabezado = hay;
    m_textoEncabezado = textoNota;
    return textoNota;
}

void CorridaComprobantes::grabaEncabezado()
{
    if (!m_idTarea.isEmpty())
        return;
    paso(encabezado, [&] {
        bool hay = false;
        const QString textoNota = textoEncabezado(hay);
        QList<CampoValor> campos = camposClave(QString());
        campos.append({QStringLiteral("Encabezado"),
                       DB_Dll::textLiteral(hay ? textoNota : QStringLiteral("."))});
        insertaFila(campos, encabezado);
    });
}

void CorridaComprobantes::actualizaEncabezado()
{
    if (!m_idTarea.isEmpty())
        return;
    paso("ActualizaEncabezado", [&] {
        bool hay = false;
        const QString textoNota = textoEncabezado(hay);
        ejecuta(QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado=")
                    + DB_Dll::textLiteral(hay ? textoNota : QStringLiteral("."))
                    + condicionFilas(),
                "ActualizaEncabezado");
    });
}

void CorridaComprobantes::grabaPieDePagina()
{
    if (!m_idTarea.isEmpty())
        return;
    paso("GrabaPieDePagina", [&] {
        ado::Recordset rs;
        m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + m_condicionCpte
                                + QStringLiteral(" AND (Tipo_Obs = 'PP')"),
                            rs);
        if (rs.state() != ado::adStateOpen || rs.eof())
            return;
        QList<CampoValor> campos = camposClave(QString());
        campos.append({QStringLiteral("PieDePagina"),
                       DB_Dll::textLiteral(texto(rs, QStringLiteral("Observacion")))});
        m_db.CierraRecordset(rs);
        insertaFila(campos, "GrabaPieDePagina");
    });
}

void CorridaComprobantes::actualizaImporteEnLetras()
{
    ejecuta(QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ")
                + DB_Dll::textLiteral(u' ' + m_importeLetras) + condicionFilas(),
            "ActualizaImporteEnLetras");
    // A voucher in a foreign currency names it beside its totals, with the rate it took.
    if (!m_cotizacion.isEmpty())
        ejecuta(QStringLiteral("UPDATE AUX_MV_CPTE SET MONEDA = ")
                    + DB_Dll::textLiteral(descripcionMoneda(m_moneda.left(4)))
                    + QStringLiteral(", COTIZACION = ") + DB_Dll::textLiteral(m_cotizacion)
                    + condicionFilas(),
                "ActualizaImporteEnLetras");
}

void CorridaComprobantes::actualizaFormaDePago()
{
    paso("ActualizaFormaDePago", [&] {
        const QString unidad = texto(QStringLiteral("UNegocio"));
        if (unidad.isEmpty())
            return;
        const QString forma = CfgAux(QStringLiteral("FormaDePago_UN_") + unidad.trimmed())
                                  .trimmed()
                                  .left(250);
        if (forma.isEmpty())
            return;
        ejecuta(QStringLiteral("UPDATE Aux_MV_Cpte SET FormaDePago=")
                    + DB_Dll::textLiteral(forma) + condicionFilas(),
                "ActualizaFormaDePago");
    });
}
