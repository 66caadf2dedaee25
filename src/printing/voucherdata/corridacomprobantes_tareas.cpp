// Task rows: the voucher's tasks with their rich-text descriptions, or for a run limited to one
// task without a line of its own, that task's diary entries.
#include "printing/voucherdata/corridacomprobantes.h"

#include "printing/voucherdata/alicuotaiva.h"
#include "printing/voucherdata/textosnota.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"
#include "platform/ado/command.h"
#include "utilities/textutils.h"

namespace {

const char *const rutina = "GrabaTareas";

bool esRtf(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.contains(QStringLiteral("{\\rtf1\\ansi"), Qt::CaseInsensitive)
           || t.contains(QStringLiteral("{\\rtf1\\fbidis"), Qt::CaseInsensitive);
}

} // namespace

// Minutes as the hours column shows them; an empty or null count reads as 0.
QString CorridaComprobantes::horas(const QString &minutos) const
{
    if (tc.compare(u"OT", Qt::CaseInsensitive) == 0 && m_noMostrarImportesEnOT)
        return QStringLiteral("      ");
    qint32 h = 0;
    qint32 resto = 0;
    return MinutosAHoras(gUtil().TextoAImporte(minutos).toDouble(), h, resto, false);
}

// Rich texts go to the database as bound values, never inside the statement's text.
bool CorridaComprobantes::insertaConValores(const QStringList &columnas,
                                            const QVariantList &valores, const char *nombre)
{
    QStringList marcas;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        marcas.append(QStringLiteral("?"));
    ado::Command cmd;
    cmd.setActiveConnection(m_db.gCnn);
    cmd.setCommandText(QStringLiteral("INSERT INTO Aux_MV_Cpte (") + columnas.join(u',')
                       + QStringLiteral(") VALUES (") + marcas.join(u',') + u')');
    for (const QVariant &v : valores)
        cmd.appendParameter(QString(), ado::adVarWChar, 0, v);
    return paso(nombre, [&] { cmd.execute(); });
}

void CorridaComprobantes::grabaTareas()
{
    const bool aRealizar = tc.trimmed().compare(u"PR", Qt::CaseInsensitive) == 0
                           || tc.trimmed().compare(u"OT", Qt::CaseInsensitive) == 0;
    const QString titulo = aRealizar ? QStringLiteral("Detalles de Tareas a Realizar")
                                     : QStringLiteral("Detalles de Tareas Realizadas");
    const QString filtroTarea = m_idTarea.isEmpty()
                                    ? QString()
                                    : QStringLiteral(" AND idtarea = ")
                                          + DB_Dll::textLiteral(m_idTarea);
    const QStringList columnasClave{QStringLiteral("Usuario"), QStringLiteral("TC"),
                                    QStringLiteral("IdComprobante"),
                                    QStringLiteral("IdComplemento"), QStringLiteral("Tipo")};
    const QVariantList valoresClave{m_clavePuesto, tc, numeroComprobante(),
                                    m_idComplementoCpte.toLongLong(), QStringLiteral("TA")};

    ado::Recordset tareas;
    bool hayTareas = false;
    paso(rutina, [&] {
        m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_CPTETAREAS ") + m_condicionCpte
                                + filtroTarea + QStringLiteral(" ORDER BY ID"),
                            tareas);
        hayTareas = tareas.state() == ado::adStateOpen && !tareas.eof();
    });
    if (hayTareas) {
        m_tituloSeccion = titulo;
        bloqueTitulo();
        porCadaFila(tareas, rutina, [&](ado::Recordset &rs) {
            const QString idTarea = texto(rs, QStringLiteral("IDTAREA")).trimmed();
            QList<CampoValor> campos = camposClave(QStringLiteral("TA"));
            campos.append({QStringLiteral("Columna1"), DB_Dll::textLiteral(idTarea)});
            const QString descripcion = texto(rs, QStringLiteral("Descripcion")).trimmed();
            campos.append({QStringLiteral("Columna2"), DB_Dll::textLiteral(descripcion)});
            campos.append({QStringLiteral("Columna3"), QStringLiteral("' '")});
            campos.append({QStringLiteral("Columna4"),
                           DB_Dll::textLiteral(horas(texto(rs, QStringLiteral("Horas"))))});
            // Price and amount of a line say the same thing: with VAT where the voucher's lines
            // carry it, the total (kept before VAT) taken at the rate its two prices give.
            const QString conIvaHora = cifra(texto(rs, QStringLiteral("ValorHora")));
            const QString sinIvaHora = cifra(texto(rs, QStringLiteral("valorHora_S_Iva")));
            const QString total = cifra(texto(rs, QStringLiteral("Total")));
            const QString alicuota = AlicuotaIVASQL(conIvaHora, sinIvaHora);
            const bool sumaIva = lineasConIva(tc) && alicuota != u"NULL" && alicuota != u"0";
            // A task kept without its net rate has only the one it has.
            const QString precioNeto = alicuota == u"NULL" ? conIvaHora : sinIvaHora;
            const QString montos[] = {
                sumaIva ? alCentavo(gUtil().TextoAImporte(conIvaHora).toDouble()) : precioNeto,
                sumaIva ? conIva(total, alicuota) : total,
                sinIvaHora,
            };
            for (int i = 0; i < 3; ++i)
                campos.append({QStringLiteral("Columna%1").arg(5 + i),
                               DB_Dll::textLiteral(FmtMoneda(montos[i], -1))});
            campos.append({QStringLiteral("ALICIVA"), alicuota});
            if (!insertaFila(campos, rutina))
                return;
            QString adicional = texto(rs, QStringLiteral("descripcionadicional"));
            if (!esRtf(adicional))
                return;
            insertaConValores(
                columnasClave + QStringList{"COLUMNA1", "COLUMNA2", "COLUMNA3", "COLUMNA4",
                                            "COLUMNA5", "COLUMNA6", "COLUMNA7"},
                valoresClave + QVariantList{idTarea, RestauraAcentosRtf(adicional), QString(),
                                            "0", "0", "0", "0"},
                rutina);
        });
    }
    m_db.CierraRecordset(tareas);
    if (hayTareas || m_idTarea.isEmpty())
        return;

    ado::Recordset diario;
    paso(rutina, [&] {
        m_db.AbrirRecordset(QStringLiteral("SELECT * FROM V_MV_DIARIOS ") + m_condicionCpte
                                + filtroTarea + QStringLiteral(" ORDER BY ID"),
                            diario);
    });
    m_tituloSeccion = titulo;
    bloqueTitulo();
    porCadaFila(diario, rutina, [&](ado::Recordset &rs) {
        const QString descripcion = texto(rs, QStringLiteral("Descripcion")).trimmed();
        const QString nota = texto(rs, QStringLiteral("Observaciones"));
        const QString columna2 = nota.trimmed().isEmpty()
                                     ? descripcion
                                     : QStringLiteral("{\\rtf1\\ansi ") + descripcion
                                           + QStringLiteral("\r\n ") + nota;
        insertaConValores(
            columnasClave + QStringList{"Columna1", "Columna2", "Columna3", "Columna4",
                                        "Columna5", "Columna6", "Columna7"},
            valoresClave + QVariantList{texto(rs, QStringLiteral("IDTAREA")).trimmed(), columna2,
                                        QStringLiteral(" "),
                                        horas(texto(rs, QStringLiteral("Minutos"))), "0", "0",
                                        "0"},
            rutina);
    });
    m_db.CierraRecordset(diario);
}
