// Writing a stored article back: its codes, its row, its price row and the universal unit
// equivalences in one transaction; pictures, replication and the automatic barcode follow the
// commit.
#include "products/articles/frmartalta.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "platform/ui/fieldtable.h"
#include "products/articles/articulosajustes.h"
#include "products/articles/elcodigo.h"
#include "products/articles/guardadoarticulo.h"
#include "dataupdates/batches.h"
#include "settings/config.h"
#include "dataupdates/sqlbuilders.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

bool es(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

void campo(const QString &nombre, const QString &valor, bool numero, bool reinicia = false)
{
    AgregaCampoSQL(nombre, valor, numero ? QStringLiteral("@") : QStringLiteral("'"), reinicia);
}

} // namespace

void FrmArtAlta::ActualizarDatos()
{
    VornUtil &u = gUtil();
    DB_Dll &db = gDB_Dll();
    HayError = true;
    bool valida = true;
    ClaseVenta = guardado::clasePrecio("ClasePrecioVenta", &valida);
    const QString claseProv = EsRetail && valida
                                  ? guardado::clasePrecio("ClasePrecioListaProv", &valida)
                                  : QString();
    if (!valida)
        return;
    const bool compras = articulosajustes::esProgramaCompras();
    const QString tipoLista = compras ? QStringLiteral("C") : QStringLiteral("V");
    ListaPrecio = pIdLista;

    // Codes: the boxes' own, and a blank one with a description gets its code.
    const auto &codigos = guardado::clasificaciones;
    QString valor[3], desc[3];
    bool renombra[3] = {};
    if (!codigosClasificacion(valor, desc, renombra))
        return;
    SentenciasSQL.clear();
    for (int i = 0; i < 3; ++i) {
        ponerTexto(QLatin1String(codigos[i].campo), u.AlineaDerecha(valor[i], 4));
        guardado::agregaClasificacion(SentenciasSQL, QLatin1String(codigos[i].tabla),
                                      QLatin1String(codigos[i].columna),
                                      u.AlineaDerecha(valor[i], 4), desc[i], renombra[i]);
    }

    const int pesable =
        fieldtable::indexOf(ChkFields, QStringLiteral("Pesable"), fieldtable::Blanks::Ignored);
    if (pesable >= 0 && ChkFields[pesable]->checkState() == Qt::Checked
        && texto(QStringLiteral("Codigo")).trimmed().isEmpty())
        ponerTexto(QStringLiteral("Codigo"),
                   guardado::codigoPesable(texto(QStringLiteral("IdArticulo")), LargoCodigo));

    // The article row.
    const QString id = u.AlineaDerecha(texto(QStringLiteral("IdArticulo")).trimmed(), 25);
    bool primero = true;
    const auto agrega = [&](const QString &nombre, const QString &v, bool numero) {
        campo(nombre, v, numero, primero);
        primero = false;
    };
    for (QLineEdit *t : txtfields) {
        const QString f = fieldtable::field(t).trimmed();
        const QString v = t->text().trimmed();
        if (es(f, "IdArticulo"))
            agrega(QStringLiteral("IdArticulo"), id, false);
        else if (es(f, "Descripcion"))
            agrega(QStringLiteral("Descripcion"), v, false);
        else if (es(f, "Precio"))
            agrega(QStringLiteral("Precio") + ClaseVenta, v, true);
        else if (es(f, "IdUnidad") || es(f, "IdRubro") || es(f, "IdTipo"))
            agrega(f, u.AlineaDerecha(v, 4), false);
        else if (es(f, "IdFamilia") || es(f, "CuentaProveedor") || es(f, "RutaImagen"))
            agrega(f, v, false);
        else if (es(f, "Costo")) {
            if (EsRetail && claseProv != ClaseVenta)
                agrega(QStringLiteral("Precio") + claseProv, v, true);
            agrega(QStringLiteral("Costo"), v, true);
        } else if (es(f, "Codigo"))
            agrega(QStringLiteral("CodigoBarra"), u.AlineaDerecha(v, 25), false);
        else if (es(f, "TasaIVA"))
            agrega(QStringLiteral("TasaIVA"), v, true);
        else if (es(f, "CodigoArtProveedor"))
            agrega(QStringLiteral("CodigoArtProveedor"), u.AlineaDerecha(v, 25), false);
    }
    for (QCheckBox *c : ChkFields) {
        const QString f = fieldtable::field(c).trimmed();
        if (!f.isEmpty())
            agrega(f, c->checkState() != Qt::Unchecked ? QStringLiteral("1")
                                                       : QStringLiteral("0"), false);
    }
    if (EsExistente || EsNuevo) {
        agrega(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), false);
        ArmaSentenciaSQL(gCamposSQL, SentenciasSQL, QStringLiteral("v_ma_articulos"),
                         EsExistente,
                         EsExistente ? QStringLiteral("IdArticulo = ") + DB_Dll::textLiteral(id)
                                     : QString());
    }

    // The price row of the configured list.
    if (EsExistente || EsNuevo) {
        pIdLista = compras ? QString()
                           : Cfg(QStringLiteral("Vemb_ListaPR"), QString(),
                                 QStringLiteral("DATOS"));
        ListaPrecio = pIdLista;
    }
    if (!ListaPrecio.trimmed().isEmpty() && (EsExistente || EsNuevo)) {
        const QString listaAlineada = u.AlineaDerecha(ListaPrecio, 4);
        const QString nombre = db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), listaAlineada,
                                             QStringLiteral("Nombre"), QStringLiteral("IdLista"),
                                             ado::adBSTR, QString(), true).toString();
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_MA_PRECIOS WHERE IDLISTA = ")
                              + DB_Dll::textLiteral(listaAlineada)
                              + QStringLiteral(" AND IDARTICULO = ") + DB_Dll::textLiteral(id),
                          rs);
        const bool hay = rs.state() == ado::adStateOpen && !rs.eof();
        db.CierraRecordset(rs);
        const QString precio = u.TextoAImporte(texto(QStringLiteral("Precio"))).toString();
        const QString costo = texto(QStringLiteral("Costo")).trimmed();
        if (hay) {
            campo(QStringLiteral("NOMBRE"), nombre, false, true);
            campo(QStringLiteral("PRECIO") + ClaseVenta, precio, true);
            campo(QStringLiteral("IDMONEDA"), QStringLiteral("   1"), false);
            campo(QStringLiteral("Costo"), costo, true);
            if (EsRetail && claseProv != ClaseVenta)
                campo(QStringLiteral("Precio") + claseProv, costo, true);
            campo(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), true);
        } else {
            campo(QStringLiteral("IDLISTA"), listaAlineada, false, true);
            campo(QStringLiteral("NOMBRE"), nombre, false);
            campo(QStringLiteral("IDARTICULO"), id, false);
            campo(QStringLiteral("COSTO"), u.TextoAImporte(costo).toString(), true);
            campo(QStringLiteral("PRECIO") + ClaseVenta, precio, true);
            campo(QStringLiteral("IDMONEDA"), QStringLiteral("   1"), false);
            campo(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"), true);
        }
        campo(QStringLiteral("TIPOLISTA"), tipoLista, false);
        if (EsExistente)
            campo(QStringLiteral("UTILIDAD"), texto(QStringLiteral("Utl_P1")).trimmed(), true);
        campo(QStringLiteral("DESCRIPCIONARTICULO"), texto(QStringLiteral("Descripcion")), false);
        campo(QStringLiteral("RUBRO"), u.AlineaDerecha(texto(QStringLiteral("IdRubro")), 4),
              false);
        campo(QStringLiteral("Idunidad"), u.AlineaDerecha(texto(QStringLiteral("IdUnidad")), 4),
              false);
        ArmaSentenciaSQL(gCamposSQL, SentenciasSQL, QStringLiteral("V_MA_PRECIOS"), hay,
                         hay ? QStringLiteral("IdArticulo = ") + DB_Dll::textLiteral(id)
                                   + QStringLiteral(" AND IDLISTA = ")
                                   + DB_Dll::textLiteral(listaAlineada)
                             : QString());
    }

    // A new article takes the equivalences that apply to every article of its unit.
    if (EsNuevo) {
        const QString unidad = u.AlineaDerecha(texto(QStringLiteral("IdUnidad")), 4);
        ado::Recordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM "
                                         "S_TA_EQUIV WHERE IDARTICULO <> ")
                              + DB_Dll::textLiteral(id)
                              + QStringLiteral(" AND PARATODOS = 1 AND (IDUNIDAD = ")
                              + DB_Dll::textLiteral(unidad)
                              + QStringLiteral(" OR IDUNIDAD_EQUIV = ")
                              + DB_Dll::textLiteral(unidad)
                              + QStringLiteral(") GROUP BY IDUNIDAD, IDUNIDAD_EQUIV, "
                                               "COEFICIENTE"),
                          rs);
        while (rs.state() == ado::adStateOpen && !rs.eof()) {
            const QString a = rs.value(QStringLiteral("IDUNIDAD")).toString();
            const QString b = rs.value(QStringLiteral("IDUNIDAD_EQUIV")).toString();
            SentenciasSQL << QStringLiteral("DELETE FROM S_TA_EQUIV WHERE IDARTICULO = ")
                                 + DB_Dll::textLiteral(id) + QStringLiteral(" AND IDUNIDAD = ")
                                 + DB_Dll::textLiteral(a)
                                 + QStringLiteral(" AND IDUNIDAD_EQUIV = ")
                                 + DB_Dll::textLiteral(b);
            campo(QStringLiteral("IdArticulo"), id, false, true);
            campo(QStringLiteral("IdUnidad"), a, false);
            campo(QStringLiteral("IDUNIDAD_EQUIV"), b, false);
            campo(QStringLiteral("Coeficiente"),
                  u.TextoAImporte(u.TextoDeCampo(rs.value(QStringLiteral("COEFICIENTE"))))
                      .toString(),
                  true);
            campo(QStringLiteral("PARATODOS"), QStringLiteral("1"), false);
            ArmaSentenciaSQL(gCamposSQL, SentenciasSQL, QStringLiteral("S_TA_EQUIV"), false);
            rs.moveNext();
        }
        db.CierraRecordset(rs);
    }

    qint32 nativo = 0;
    QString lote, textoError;
    GActualizarDatoScript(SentenciasSQL, HayError, nativo, false, false, lote, textoError, true);
    if (HayError)
        return;

    if (guardaImagen(id))
        replica(id);

    if (Cfg(QStringLiteral("CodigoBarraAutomatico"), QString(), QStringLiteral("DATOS"))
            .trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0) {
        const QVariant identidad = db.DatosTabla(QStringLiteral("v_ma_articulos"), id,
                                                 QStringLiteral("id"),
                                                 QStringLiteral("IDARTICULO"));
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE v_ma_articulos SET desdetrigger = 1, "
                                             "codigobarra = ")
                              + DB_Dll::textLiteral(u.AlineaDerecha(identidad.toString(), 25))
                              + QStringLiteral(" WHERE IDARTICULO = ") + DB_Dll::textLiteral(id));
    }
}
