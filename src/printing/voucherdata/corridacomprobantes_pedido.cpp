// Supplies of the order a delivery note was made from that are still pending.
#include "printing/voucherdata/corridacomprobantes.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "platform/text/regional.h"
#include "utilities/textutils.h"

namespace {

const char *const rutina = "GrabaInsumosPedido";

} // namespace

void CorridaComprobantes::grabaInsumosPedido()
{
    bool conPedido = false;
    QString origen;
    paso(rutina, [&] {
        conPedido = !m_lista->field(QStringLiteral("ComprobanteOrigen")).value().isNull()
                    && texto(QStringLiteral("TcOrigen")).compare(u"NP", Qt::CaseInsensitive)
                           == 0;
        origen = texto(QStringLiteral("ComprobanteOrigen"));
    });
    if (!conPedido)
        return;

    ado::Recordset rs;
    bool hayLineas = false;
    paso(rutina, [&] {
        m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = 'NP' AND "
                                           "IDCOMPROBANTE = ")
                                + DB_Dll::textLiteral(origen) + QStringLiteral(" ORDER BY ID"),
                            rs);
        hayLineas = rs.state() == ado::adStateOpen && !rs.eof();
    });
    if (hayLineas) {
        m_tituloSeccion = QStringLiteral("Insumos - Materiales Utilizados - Productos "
                                         "(Sin Preparación)");
        bloqueTitulo();
        const VornUtil &util = gUtil();
        porCadaFila(rs, rutina, [&](ado::Recordset &linea) {
            auto campo = [&](const char *nombre) {
                return texto(linea, QString::fromLatin1(nombre));
            };
            const bool pendiente = m_db.ExisteEnTabla(
                QStringLiteral("VT_V_MV_Insumos_NPPendiente"), QStringLiteral("NP"),
                QStringLiteral("TC"), nullptr, ado::adBSTR,
                QStringLiteral("TC = 'NP' AND IDCOMPROBANTE = ")
                    + DB_Dll::textLiteral(campo("IdComprobante"))
                    + QStringLiteral(" AND IDARTICULO = ")
                    + DB_Dll::textLiteral(campo("IdArticulo")),
                true);
            if (!pendiente)
                return;
            QList<CampoValor> campos = camposClave(QStringLiteral("IN"));
            auto agregaTexto = [&](const char *columna, const QString &valor) {
                campos.append({QString::fromLatin1(columna), DB_Dll::textLiteral(valor)});
            };
            const QString idArticulo = campo("IdArticulo").trimmed();
            agregaTexto("Columna1", idArticulo);
            agregaTexto("Columna2",
                        util.Reemplaza(campo("Descripcion").trimmed(), QStringLiteral("'")));
            agregaTexto("Columna3", campo("IdUnidad"));
            agregaTexto("Columna4", QStringLiteral("0"));
            agregaTexto("Columna5", FmtMoneda(importe(campo("Importe")), -1));
            agregaTexto("Columna6", FmtMoneda(importe(campo("Total")), -1));
            agregaTexto("Columna7", FmtMoneda(importe(campo("Importe_S_IVA")), -1));
            agregaTexto("Columna8",
                        util.Reemplaza(campo("Nro_Lote"), QStringLiteral("|")).trimmed());
            agregaTexto("Columna9", util.Reemplaza(campo("Nro_Serie"), QStringLiteral("|")));
            agregaTexto("Columna10", campo("PorcDto"));
            agregaTexto("Columna11", campo("Impuestos"));
            agregaTexto("Columna12",
                        text::regional().formatNumber(util.TextoAImporte(campo("ControladoPor")),
                                                      -1, false));
            agregaTexto("Columna13", campo("CantidadUD"));
            agregaTexto("Columna14", campo("IdUnidadBase"));
            agregaTexto("Columna15", campo("Equiv_UDBase"));
            campos.append({QStringLiteral("CANTIDAD_ORIGEN"),
                           DB_Dll::SQLValue(campo("Cantidad"), QStringLiteral("@"))});
            agregaTexto("IDARTICULO", idArticulo);
            insertaFila(campos, rutina);
        });
    }
    m_db.CierraRecordset(rs);
}
