// Other-concept rows: the voucher's "OC" notes with their amounts.
#include "printing/voucherdata/corridacomprobantes.h"

#include "printing/voucherdata/alicuotaiva.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "utilities/textutils.h"

namespace {

const char *const rutina = "GrabaOtrosConceptos";

} // namespace

void CorridaComprobantes::grabaOtrosConceptos()
{
    if (!m_idTarea.isEmpty())
        return;
    ado::Recordset rs;
    bool hayNotas = false;
    paso(rutina, [&] {
        m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + m_condicionCpte
                                + QStringLiteral(" AND Tipo_Obs = 'OC' ")
                                + QStringLiteral(" ORDER BY ID"),
                            rs);
        hayNotas = rs.state() == ado::adStateOpen && !rs.eof();
    });
    if (hayNotas) {
        m_tituloSeccion = QStringLiteral("Otros Conceptos - Observaciones - Comentarios");
        bloqueTitulo();
        const VornUtil &util = gUtil();
        const QString cero = u'\'' + DB_Dll::SQLValue(QString(), QStringLiteral("@")) + u'\'';
        porCadaFila(rs, rutina, [&](ado::Recordset &nota) {
            auto campo = [&](const char *nombre) {
                return texto(nota, QString::fromLatin1(nombre));
            };
            auto monto = [&](const QString &valor) {
                if (m_ignoraCerosEnOC && util.TextoAImporte(valor) == text::Currency())
                    return QStringLiteral("''");
                return DB_Dll::textLiteral(FmtMoneda(cifra(valor), -1, false, 0));
            };
            // A and M vouchers print their concepts before VAT, as their items.
            const QString sinIva = campo("Importe_S_IVA");
            QList<CampoValor> campos = camposClave(QStringLiteral("OC"));
            campos.append({QStringLiteral("Columna1"), QStringLiteral("''")});
            campos.append({QStringLiteral("Columna2"),
                           DB_Dll::textLiteral(util.Reemplaza(campo("Observacion").trimmed(),
                                                              QStringLiteral("'")))});
            campos.append({QStringLiteral("Columna3"), cero});
            campos.append({QStringLiteral("Columna4"), cero});
            campos.append({QStringLiteral("Columna5"), cero});
            campos.append(
                {QStringLiteral("Columna6"), monto(m_discriminaIva ? sinIva : campo("Importe"))});
            campos.append({QStringLiteral("Columna7"), monto(sinIva)});
            campos.append({QStringLiteral("Columna8"), cero});
            campos.append({QStringLiteral("Columna12"), DB_Dll::textLiteral(campo("fechavj"))});
            campos.append({QStringLiteral("Columna13"), DB_Dll::textLiteral(campo("NroViaje"))});
            campos.append({QStringLiteral("ALICIVA"),
                           AlicuotaIVASQL(cifra(campo("Importe")), cifra(sinIva))});
            insertaFila(campos, rutina);
        });
    }
    m_db.CierraRecordset(rs);
}
