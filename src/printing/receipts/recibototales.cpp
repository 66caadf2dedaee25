#include "printing/receipts/recibopagocobranza.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "platform/text/regional.h"
#include "printing/voucherdata/numeroaletras.h"
#include "settings/globals.h"
#include "utilities/textutils.h"

namespace {

QString textoImporte(text::Currency importe)
{
    return text::regional().formatNumber(importe, -1, false);
}

// Two decimals with the thousands grouping.
QString A(text::Currency importe)
{
    return FmtMoneda(textoImporte(importe), 2, true);
}

QString formula(const QString &nombre, const QString &valor)
{
    return nombre + QStringLiteral(" = '") + valor + u'\'';
}

QString tipoTitulo(const QString &texto)
{
    QString resultado = texto.toLower();
    bool inicio = true;
    for (QChar &c : resultado) {
        if (inicio && c.isLetter())
            c = c.toUpper();
        inicio = c.isSpace();
    }
    return resultado;
}

// Apostrophes doubled: the report reads a doubled one inside the quotes as one.
QString sinComillas(const QString &texto)
{
    return QString(texto).replace(u'\'', QStringLiteral("''"));
}

} // namespace

// The header's withholdings: all five when `todas`, else only social security.
void ReciboPagoCobranza::leeEncabezado(bool todas)
{
    DB_Dll &db = gDB_Dll();
    ado::Recordset rs;
    paso([&] {
        db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE with(nolock) WHERE TC = ")
                              + DB_Dll::textLiteral(m_tcAjustado)
                              + QStringLiteral(" AND IDCOMPROBANTE = ")
                              + DB_Dll::textLiteral(m_sucursal + m_numero + m_letra),
                          rs);
        if (rs.state() != ado::adStateOpen || rs.bof())
            return;
        const auto importe = [&](const char *columna) {
            return gUtil().TextoAImporte(
                gUtil().TextoDeCampo(rs.value(QLatin1String(columna))));
        };
        if (todas) {
            m_retGanancias = importe("RetGan_Importe");
            m_retIVA = importe("RetIVA_importe");
            m_retIBrtos = importe("RETIBR_Importe");
            m_descuentosOtorgados = importe("ImpDescuento1");
        }
        m_retSUSS = importe("retsuss_importe");
    });
    db.CierraRecordset(rs);
}

void ReciboPagoCobranza::totalesYFormulas()
{
    if (m_pasos.left())
        return;
    const text::Currency cero;
    if (m_retGanancias + m_retIVA + m_retIBrtos + m_descuentosOtorgados == cero
        && m_cantAsientos == 0)
        leeEncabezado(true);
    if (m_retSUSS == cero)
        leeEncabezado(false);
    m_anticipo = m_importeMP + m_descuentosOtorgados + m_retGanancias + m_retIBrtos + m_retIVA
        + m_retOtras + m_retSUSS - m_importeAplicado;

    const auto agrega = [&](const std::function<QString()> &entrada) {
        paso([&] { m_formulas.agrega(entrada()); });
    };
    agrega([&] { return formula(QStringLiteral("Prm_ImporteCpte"), A(m_importeCpte)); });
    // In the regional form like every other amount: with the decimal comma turned into a
    // point, 1.000,00 read as 1.000.00.
    agrega([&] { return formula(QStringLiteral("Prm_ImporteAplicado"), A(m_importeAplicado)); });
    agrega([&] { return formula(QStringLiteral("Prm_ImporteSaldo"), A(m_importeSaldo)); });
    agrega([&] {
        return formula(QStringLiteral("Prm_ImporteEnLetras"),
                       tipoTitulo(NumeroALetras(textoImporte(m_importeMP), 0,
                                                QStringLiteral(" Pesos "))));
    });
    agrega([&] { return formula(QStringLiteral("Prm_ImporteMP"), A(m_importeMP)); });
    agrega([&] { return formula(QStringLiteral("Prm_RetGanancias"), A(m_retGanancias)); });
    agrega([&] { return formula(QStringLiteral("Prm_RetIVA"), A(m_retIVA + m_retOtras)); });
    agrega([&] { return formula(QStringLiteral("Prm_RetIBrtos"), A(m_retIBrtos)); });
    agrega([&] { return formula(QStringLiteral("Prm_RetSUSS"), A(m_retSUSS)); });
    agrega([&] {
        return formula(QStringLiteral("Prm_DescuentosOtorgados"), A(m_descuentosOtorgados));
    });
    agrega([&] { return formula(QStringLiteral("Prm_Concepto"), sinComillas(m_concepto)); });
    agrega([&]() -> QString {
        if (m_tc.left(2).compare(QStringLiteral("CB"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("TOTAL =  '") + A(m_anticipo) + u'\'';
        if (m_anticipo > cero)
            return QStringLiteral("Anticipo =  '") + A(m_anticipo) + u'\'';
        return QStringLiteral("Anticipo =  '0'");
    });
    // The collection's TOTAL above is its advance; the receipt's own total is what it was
    // paid with: the means of payment, the withholdings and the discounts, which is also the
    // amount applied plus the advance.
    const text::Currency total = m_importeMP + m_descuentosOtorgados + m_retGanancias
                                 + m_retIBrtos + m_retIVA + m_retOtras + m_retSUSS;
    agrega([&] { return formula(QStringLiteral("Prm_ImporteTotal"), A(total)); });
    // The sum the receipt says it received or paid is that total, in words.
    agrega([&] {
        return formula(QStringLiteral("Prm_TotalEnLetras"),
                       tipoTitulo(NumeroALetras(textoImporte(total), 0, QStringLiteral(" Pesos "))));
    });
}
