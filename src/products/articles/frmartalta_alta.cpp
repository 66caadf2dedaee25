// Saving an article: a stored one goes to the update, a new one gets its id, its codes, its
// row and its price row in one transaction; pictures and replication follow the commit.
#include "products/articles/frmartalta.h"

#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/steps.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "platform/ado/types.h"
#include "platform/ui/dialogs.h"
#include "products/articles/articulosajustes.h"
#include "products/articles/elcodigo.h"
#include "products/articles/guardadoarticulo.h"
#include "products/articles/idarticulo.h"
#include "sharedwindows/rt_imgthumbs.h"
#include "replication/actualizagempresas.h"
#include "dataupdates/batches.h"
#include "settings/config.h"
#include "utilities/runtime.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

// Another workstation may store the same id between our maximum and our insert.
constexpr int IntentosId = 5;

QString lista(const QStringList &columnas, const QStringList &valores, const QString &tabla)
{
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (")
           + columnas.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
           + valores.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString fechaServidor()
{
    return DB_Dll::textLiteral(FechaServidor().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

} // namespace

void FrmArtAlta::AltaArticulos()
{
    VornUtil &u = gUtil();
    DB_Dll &db = gDB_Dll();
    const QString barra = texto(QStringLiteral("Codigo")).trimmed();
    const QString desc = texto(QStringLiteral("Descripcion")).trimmed();

    // A stored article is updated.
    if (!barra.isEmpty()) {
        if (db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), barra,
                             QStringLiteral("codigobarra"))) {
            EsNuevo = false;
            EsExistente = true;
            ponerTexto(QStringLiteral("IdArticulo"),
                       db.DatosTabla(QStringLiteral("V_MA_ARTICULOS"), barra,
                                     QStringLiteral("IDARTICULO"), QStringLiteral("codigobarra"),
                                     ado::adBSTR, QString(), true).toString().trimmed());
            ActualizarDatos();
            return;
        }
    } else if (!desc.isEmpty()) {
        ado::Recordset rs;
        if (db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), desc,
                             QStringLiteral("DESCRIPCION"), &rs)) {
            EsNuevo = false;
            EsExistente = true;
            ponerTexto(QStringLiteral("IdArticulo"),
                       u.TextoDeCampo(rs.value(QStringLiteral("IdArticulo"))).trimmed());
            db.CierraRecordset(rs);
            ActualizarDatos();
            return;
        }
        db.CierraRecordset(rs);
        EsNuevo = true;
        EsExistente = false;
    }

    HayError = true;
    CodArtNuevo.clear();
    bool valida = true;
    const QString claseVenta = guardado::clasePrecio("ClasePrecioVenta", &valida);
    const QString claseProv = EsRetail && valida
                                  ? guardado::clasePrecio("ClasePrecioListaProv", &valida)
                                  : QString();
    if (!valida)
        return;

    const auto &codigos = guardado::clasificaciones;
    QString valor[3], descripcionDe[3];
    bool renombra[3] = {};
    if (!codigosClasificacion(valor, descripcionDe, renombra))
        return;
    for (int i = 0; i < 3; ++i)
        ponerTexto(QLatin1String(codigos[i].campo), u.AlineaDerecha(valor[i], 4));

    const bool pesable = ChkFields[1]->checkState() == Qt::Checked;
    const QString lista1 = articulosajustes::esProgramaCompras()
                               ? QString()
                               : Cfg(QStringLiteral("Vemb_ListaPR"), QString(),
                                     QStringLiteral("DATOS"));
    pIdLista = lista1;

    for (int intento = 0; intento < IntentosId; ++intento) {
        const QString id = idarticulo::nuevoIdArticulo([this](const QString &c) {
            LblProceso->setText(QStringLiteral("Buscando Codigo ") + c);
        });
        if (id.isEmpty()) {
            ui::msgBox(QStringLiteral("Error al obtener el nuevo codigo ") + id
                           + QStringLiteral("\r\nNo se pudo dar de alta automaticamente"),
                       ui::Critical, QStringLiteral("Atención"));
            return;
        }
        ponerTexto(QStringLiteral("IdArticulo"), id.trimmed());
        QString codigoBarra = u.AlineaDerecha(barra, 25);
        if (pesable && barra.isEmpty()) {
            ponerTexto(QStringLiteral("Codigo"), guardado::codigoPesable(id, LargoCodigo));
            codigoBarra = texto(QStringLiteral("Codigo"));
        }

        QStringList sentencias;
        for (int i = 0; i < 3; ++i)
            guardado::agregaClasificacion(sentencias, QLatin1String(codigos[i].tabla),
                                          QLatin1String(codigos[i].columna),
                                          u.AlineaDerecha(valor[i], 4), descripcionDe[i],
                                          renombra[i]);
        QStringList columnas = {QStringLiteral("IdArticulo"), QStringLiteral("DesdeTrigger"),
                                QStringLiteral("CodigoBarra"), QStringLiteral("Descripcion"),
                                QStringLiteral("IdUnidad"), QStringLiteral("UsaSerie"),
                                QStringLiteral("UsaLote"), QStringLiteral("Exento"),
                                QStringLiteral("Suspendido"), QStringLiteral("Pesable"),
                                QStringLiteral("idTipo"), QStringLiteral("idRubro"),
                                QStringLiteral("fhultimocosto"), QStringLiteral("fhalta"),
                                QStringLiteral("Costo"), QStringLiteral("precio") + claseVenta};
        QStringList valores = {
            DB_Dll::textLiteral(id), QStringLiteral("0"), DB_Dll::textLiteral(codigoBarra),
            DB_Dll::textLiteral(desc), DB_Dll::textLiteral(u.AlineaDerecha(valor[2], 4)),
            QStringLiteral("0"), QStringLiteral("0"),
            ChkFields[0]->checkState() != Qt::Unchecked ? QStringLiteral("1")
                                                        : QStringLiteral("0"),
            QStringLiteral("0"),
            ChkFields[1]->checkState() != Qt::Unchecked ? QStringLiteral("1")
                                                        : QStringLiteral("0"),
            DB_Dll::textLiteral(u.AlineaDerecha(valor[1], 4)),
            DB_Dll::textLiteral(u.AlineaDerecha(valor[0], 4)), fechaServidor(), fechaServidor(),
            guardado::numero(texto(QStringLiteral("Costo"))),
            guardado::numero(texto(QStringLiteral("Precio")))};
        // The same class for both prices names its column once, with the sale price.
        if (EsRetail && claseProv != claseVenta) {
            columnas << QStringLiteral("precio") + claseProv;
            valores << guardado::numero(texto(QStringLiteral("Costo")));
        }
        columnas << QStringLiteral("CuentaProveedor") << QStringLiteral("CodigoArtProveedor")
                 << QStringLiteral("RutaImagen");
        valores << DB_Dll::textLiteral(texto(QStringLiteral("CuentaProveedor")).trimmed())
                << DB_Dll::textLiteral(u.AlineaDerecha(
                       texto(QStringLiteral("CodigoArtProveedor")).trimmed(), 25))
                << DB_Dll::textLiteral(texto(QStringLiteral("RutaImagen")).trimmed());
        sentencias << lista(columnas, valores, QStringLiteral("V_MA_ARTICULOS"));
        // The server's triggers see the weighable barcode arrive as an update of its own.
        if (pesable && barra.isEmpty())
            sentencias << QStringLiteral("UPDATE V_MA_ARTICULOS SET desdetrigger = 1, "
                                         "codigobarra = ")
                              + DB_Dll::textLiteral(texto(QStringLiteral("Codigo")).trimmed())
                              + QStringLiteral(" WHERE IDARTICULO = ") + DB_Dll::textLiteral(id);

        if (!lista1.trimmed().isEmpty()) {
            const QString listaAlineada = u.AlineaDerecha(lista1, 4);
            const QString nombre = db.DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), listaAlineada,
                                                 QStringLiteral("Nombre"),
                                                 QStringLiteral("IdLista"), ado::adBSTR,
                                                 QString(), true).toString();
            QStringList pc = {QStringLiteral("IDLISTA"), QStringLiteral("DESDETRIGGER"),
                              QStringLiteral("descripcionarticulo"), QStringLiteral("IdArticulo"),
                              QStringLiteral("ConIVA"), QStringLiteral("TipoLista"),
                              QStringLiteral("Nombre"), QStringLiteral("Costo"),
                              QStringLiteral("Utilidad"), QStringLiteral("PRECIO") + claseVenta};
            QStringList pv = {DB_Dll::textLiteral(listaAlineada), QStringLiteral("0"),
                              DB_Dll::textLiteral(desc), DB_Dll::textLiteral(id),
                              QStringLiteral("1"), QStringLiteral("'V'"),
                              DB_Dll::textLiteral(nombre),
                              guardado::numero(texto(QStringLiteral("Costo"))),
                              guardado::numero(texto(QStringLiteral("Utl_P1"))),
                              guardado::numero(texto(QStringLiteral("Precio")))};
            if (!EsRetail || claseProv != claseVenta) {
                pc << (EsRetail ? QStringLiteral("Precio") + claseProv : QStringLiteral("Precio"));
                pv << guardado::numero(texto(QStringLiteral("Costo")));
            }
            sentencias << lista(pc, pv, QStringLiteral("V_MA_PRECIOS"));
            // The sale price again as an update, which the server's triggers may rely on.
            sentencias << QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO")
                              + claseVenta + QStringLiteral(" = ")
                              + u.TextoAImporte(texto(QStringLiteral("Precio"))).toString()
                              + QStringLiteral(" WHERE IDARTICULO = ") + DB_Dll::textLiteral(id)
                              + QStringLiteral(" AND IDLISTA = ")
                              + DB_Dll::textLiteral(listaAlineada)
                              + QStringLiteral(" AND tipolista = 'V'");
        }

        bool fallo = false;
        qint32 nativo = 0;
        QString lote, textoError;
        GActualizarDatoScript(sentencias, fallo, nativo, true, false, lote, textoError, true);
        if (fallo && nativo == ado::native::DuplicateKey
            && db.ExisteEnTabla(QStringLiteral("V_MA_ARTICULOS"), id,
                                QStringLiteral("IDARTICULO"))) {
            if (pesable && barra.isEmpty())
                ponerTexto(QStringLiteral("Codigo"), QString());
            continue;
        }
        if (fallo) {
            if (nativo == ado::native::DuplicateKey)
                ui::msgBox(textoError, ui::Critical, QStringLiteral("Aviso al Operador!"));
            return;
        }
        CodArtNuevo = id;
        HayError = false;
        const bool imagen = guardaImagen(id);
        if (imagen || (pesable && barra.isEmpty()))
            replica(id);
        return;
    }
    ui::msgBox(QStringLiteral("Error al obtener el nuevo codigo \r\nNo se pudo dar de alta "
                              "automaticamente"),
               ui::Critical, QStringLiteral("Atención"));
}

bool FrmArtAlta::codigosClasificacion(QString (&codigo)[3], QString (&desc)[3],
                                      bool (&renombra)[3])
{
    for (int i = 0; i < 3; ++i) {
        const guardado::Clasificacion &c = guardado::clasificaciones[i];
        codigo[i] = texto(QLatin1String(c.campo)).trimmed();
        const QLineEdit *d = descripcion(QLatin1String(c.campo));
        desc[i] = d ? d->text() : QString();
        // Only a description the person typed renames a stored code; what a lookup or an
        // earlier article left in the box names a new code at most.
        renombra[i] = d && d->isModified() && !desc[i].trimmed().isEmpty();
        if (codigo[i].isEmpty() && !desc[i].trimmed().isEmpty()) {
            bool sinCodigo = false;
            codigo[i] = ::ElCodigo(QLatin1String(c.tabla), desc[i], &sinCodigo);
            if (sinCodigo)
                return false;
        }
    }
    if (codigo[2].isEmpty())
        codigo[2] = QStringLiteral("UD");
    if (desc[2].trimmed().isEmpty())
        desc[2] = QStringLiteral("UNIDAD");
    return true;
}

bool FrmArtAlta::guardaImagen(const QString &idArticulo)
{
    if (imglogo.isNull())
        return false;
    const QString ruta = texto(QStringLiteral("RutaImagen")).trimmed();
    const QString id = idArticulo.trimmed();
    if (ruta.isEmpty()) {
        BorrarImagen(RutaImagenes, id, 0);
        return true;
    }
    QString carpeta = RutaImagenes;
    QString destino;
    if (GrabarImagenThumbs(carpeta, ruta, id, 0, destino, true)) {
        gDB_Dll().EjecutaConsultaSQL(QStringLiteral("UPDATE v_ma_articulos SET Imagen = NULL, "
                                                    "desdetrigger = 1, RutaImagen = ")
                                     + DB_Dll::textLiteral(destino)
                                     + QStringLiteral(" WHERE IDARTICULO = ")
                                     + DB_Dll::textLiteral(gUtil().AlineaDerecha(id, 25)));
        ponerTexto(QStringLiteral("RutaImagen"), destino);
    }
    return true;
}

void FrmArtAlta::replica(const QString &idArticulo)
{
    QString tabla = QStringLiteral("V_MA_ARTICULOS");
    ActualizaGEmpresas(tabla, replica::Modificacion,
                       DB_Dll::textLiteral(gUtil().AlineaDerecha(idArticulo.trimmed(), 25)),
                       QString(), QString(), QString(), QString(), QString(), QString());
}
