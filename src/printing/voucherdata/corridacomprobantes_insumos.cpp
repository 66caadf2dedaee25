// Item rows: one "IN" row per article line, its dispatch row, and the voucher's batch summary.
#include "printing/voucherdata/corridacomprobantes.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"
#include "settings/snapshot.h"
#include "utilities/textutils.h"

namespace {

const char *const rutina = "GrabaInsumos";

QString sinApostrofes(const QString &texto)
{
    return gUtil().Reemplaza(texto, QStringLiteral("'"));
}

} // namespace

QString CorridaComprobantes::codigoProveedor(const QString &idArticulo)
{
    auto it = m_codigosProveedor.constFind(idArticulo);
    if (it == m_codigosProveedor.cend())
        it = m_codigosProveedor.insert(
            idArticulo, m_db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), idArticulo,
                                        QStringLiteral("CodigoArtProveedor"),
                                        QStringLiteral("idarticulo"))
                            .toString());
    return *it;
}

void CorridaComprobantes::grabaInsumos()
{
    if (!m_idTarea.isEmpty())
        return;
    QString resumenLotes;
    ado::Recordset rs;
    bool hayLineas = false;
    paso(rutina, [&] {
        m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS ") + m_condicionCpte
                                + QStringLiteral(" ORDER BY ID"),
                            rs);
        hayLineas = rs.state() == ado::adStateOpen && !rs.eof();
    });
    if (hayLineas) {
        const bool aUtilizar = tc.trimmed().compare(u"PR", Qt::CaseInsensitive) == 0
                               || tc.trimmed().compare(u"OT", Qt::CaseInsensitive) == 0;
        m_tituloSeccion = aUtilizar
                              ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                              : QStringLiteral("Insumos - Materiales Utilizados - Productos");
        bloqueTitulo();
        porCadaFila(rs, rutina, [&](ado::Recordset &linea) { filaInsumo(linea, resumenLotes); });
    }
    m_db.CierraRecordset(rs);
    resumenLotes = resumenLotes.trimmed();
    if (!resumenLotes.isEmpty())
        grabaResumenLotes(resumenLotes);
}

void CorridaComprobantes::filaInsumo(ado::Recordset &rs, QString &resumenLotes)
{
    const VornUtil &util = gUtil();
    auto campo = [&](const char *nombre) { return texto(rs, QString::fromLatin1(nombre)); };
    const QString idArticulo = campo("IdArticulo").trimmed();

    QString descripcion = campo("Descripcion").trimmed();
    if (m_entregadoMostrador) {
        const QString entregado = campo("EntregadoMOstrador");
        if (util.TextoAImporte(entregado) > text::Currency())
            descripcion += QStringLiteral(" *** ENTREGADO : ") + DB_Dll::SQLValue(entregado, "@")
                           + QStringLiteral(" ***");
    }

    const QString tcLinea = campo("TC");
    const QString importeLinea = cifra(campo("Importe"));
    const QString totalLinea = cifra(campo("Total"));
    const QString sinIva = cifra(campo("Importe_S_IVA"));
    const QString alicuota = campo("AlicIVA");
    // A line kept before VAT on a voucher whose lines print with it; one kept with it already
    // has a price that differs from its net price.
    const bool sumaIva = lineasConIva(tcLinea)
                         && util.TextoAImporte(importeLinea) == util.TextoAImporte(sinIva)
                         && util.TextoAImporte(alicuota) > text::Currency();

    QList<CampoValor> campos = camposClave(QStringLiteral("IN"));
    auto agrega = [&](const char *columna, const QString &literal) {
        campos.append({QString::fromLatin1(columna), literal});
    };
    auto agregaTexto = [&](const char *columna, const QString &valor) {
        agrega(columna, DB_Dll::textLiteral(valor));
    };
    agregaTexto("Columna1", idArticulo);
    agregaTexto("Columna2", sinApostrofes(descripcion));
    agregaTexto("Columna3", campo("IdUnidad"));
    agregaTexto("Columna4", campo("Cantidad"));
    agregaTexto("Columna5",
                FmtMoneda(sumaIva ? conIva(importeLinea, alicuota) : importeLinea, -1));
    agregaTexto("Columna6", FmtMoneda(sumaIva ? conIva(totalLinea, alicuota) : totalLinea, -1));
    agregaTexto("Columna7", FmtMoneda(sinIva, -1));
    const LoteLinea lote = pasoLotes(rs, resumenLotes);
    agregaTexto("Columna8", lote.textoLote.trimmed().left(50));
    agregaTexto("Columna9", lote.textoSerie);
    agregaTexto("Columna10", campo("PorcDto"));
    agregaTexto("Columna11", campo("Impuestos"));
    agregaTexto("Columna12", text::regional().formatNumber(
                                 util.TextoAImporte(campo("ControladoPor")), -1, false));
    agregaTexto("Columna13", campo("CantidadUD"));
    agregaTexto("Columna14", campo("IdUnidadBase"));
    agregaTexto("Columna15", campo("Equiv_UDBase"));
    agrega("CANTIDAD_ORIGEN", DB_Dll::SQLValue(campo("CANTIDAD_ORIGEN"), "@"));
    agregaTexto("IDARTICULO", idArticulo);
    // The rate the voucher's VAT is summed by, whatever the seventeenth column holds.
    agrega("ALICIVA", alicuota.trimmed().isEmpty() ? QStringLiteral("NULL")
                                                   : DB_Dll::SQLValue(alicuota, "@"));
    if (gMaderera) {
        agrega("COLUMNA16", DB_Dll::SQLValue(campo("Ud_Pr"), "'"));
        agrega("COLUMNA17", DB_Dll::SQLValue(campo("Importe_Ud"), "@"));
    } else {
        agrega("COLUMNA17", DB_Dll::SQLValue(alicuota, "@"));
        agregaTexto("Columna16", sinApostrofes(campo("Descripcion").trimmed()).left(50));
        agregaTexto("PiedePagina", codigoProveedor(campo("IdArticulo")).trimmed());
    }
    if (!insertaFila(campos, rutina) && !m_db.desatendido())
        ui::msgBox(m_db.ultimaFalla().description, ui::OkOnly);

    QString textoLote = lote.textoLote;
    if (textoLote.trimmed() == u"|")
        textoLote.clear();
    if (!textoLote.trimmed().isEmpty())
        grabaDespacho(textoLote);
}

void CorridaComprobantes::grabaResumenLotes(const QString &resumen)
{
    QList<CampoValor> campos = camposClave(QStringLiteral("ZZ"));
    campos.append({QStringLiteral("SECCION"), DB_Dll::textLiteral(resumen)});
    insertaFila(campos, "GrabaResumenLotes");
}
