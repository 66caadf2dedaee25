// Batch, serial and dispatch texts of an item line. Dispatches are looked up once per run:
// the dispatch table does not change while a voucher prints.
#include "printing/voucherdata/corridacomprobantes.h"

#include "printing/voucherdata/serieslotes.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/db_dll.h"

CorridaComprobantes::LoteLinea CorridaComprobantes::pasoLotes(ado::Recordset &rs,
                                                              QString &resumenLotes)
{
    const QString nroLote = texto(rs, QStringLiteral("Nro_Lote"));
    const QString nroSerie = texto(rs, QStringLiteral("Nro_Serie"));
    QString lotes = nroLote;
    const QString listaLotes = Cuenta_Series_Lotes(lotes, nroSerie);

    LoteLinea linea;
    linea.textoLote = listaLotes;
    QString resumenLinea = listaLotes;
    if (tc.compare(u"NC", Qt::CaseInsensitive) == 0)
        resumenLinea = QString(nroLote).replace(QChar(0xFF), u'|');
    if (resumenLinea.trimmed().size() > 50)
        resumenLinea = resumenLinea.trimmed().left(50);
    if (!linea.textoLote.trimmed().isEmpty())
        agregaDatosDespacho(linea.textoLote);
    else
        linea.textoLote = nroLote;
    resumenLotes += u' ' + resumenLinea.trimmed();
    linea.textoSerie = gUtil().Reemplaza(nroSerie, QStringLiteral("|"));
    return linea;
}

std::optional<CorridaComprobantes::Despacho> CorridaComprobantes::buscaDespacho(
    const QString &lote)
{
    const QString clave = lote.trimmed().toUpper();
    auto it = m_despachos.constFind(clave);
    if (it != m_despachos.cend())
        return *it;
    std::optional<Despacho> hallado;
    ado::Recordset rs;
    m_db.AbrirRecordset(QStringLiteral("SELECT * FROM stk_despachos WHERE "
                                       "LTRIM(RTRIM(NroLote)) = ")
                            + DB_Dll::textLiteral(lote.trimmed()),
                        rs);
    if (rs.state() == ado::adStateOpen && !rs.eof())
        hallado = Despacho{texto(rs, QStringLiteral("ControladoPor")),
                           texto(rs, QStringLiteral("Descripcion"))};
    m_db.CierraRecordset(rs);
    m_despachos.insert(clave, hallado);
    return hallado;
}

void CorridaComprobantes::agregaDatosDespacho(QString &textoLote)
{
    const std::optional<Despacho> despacho = buscaDespacho(textoLote);
    if (!despacho)
        return;
    textoLote = textoLote.trimmed();
    if (!despacho->controladoPor.trimmed().isEmpty())
        textoLote += QStringLiteral(" /") + despacho->controladoPor.trimmed();
    if (!despacho->descripcion.trimmed().isEmpty())
        textoLote += QStringLiteral("/Orig.") + despacho->descripcion.trimmed();
}

void CorridaComprobantes::grabaDespacho(const QString &textoLote)
{
    paso("GrabaDespacho", [&] {
        const std::optional<Despacho> despacho = buscaDespacho(textoLote);
        if (!despacho)
            return;
        const QString seccion = textoLote + QStringLiteral(" - ")
                                + despacho->controladoPor.trimmed() + QStringLiteral(" Orig.")
                                + despacho->descripcion.trimmed();
        QStringList columnas;
        QStringList valores;
        for (const CampoValor &c : camposClave(QStringLiteral("XX"))) {
            columnas.append(c.Campo);
            valores.append(c.Valor);
        }
        const QString literal = DB_Dll::textLiteral(seccion);
        ejecuta(QStringLiteral("INSERT INTO Aux_MV_Cpte (") + columnas.join(u',')
                    + QStringLiteral(",SECCION) SELECT ") + valores.join(u',') + u',' + literal
                    + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM Aux_MV_Cpte")
                    + condicionFilas() + QStringLiteral(" AND TIPO = 'XX' AND SECCION = ")
                    + literal + u')',
                "GrabaDespacho");
    });
}
