// Filling and clearing the article form, the picture box and the price arithmetic.
#include "products/articles/frmartalta.h"

#include "database/databases.h"
#include "database/db_dll.h"
#include "errors/passover.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "platform/text/regional.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fieldtable.h"
#include "products/articles/articulosajustes.h"
#include "sharedwindows/rt_imgthumbs.h"
#include "settings/config.h"
#include "utilities/fileutils.h"
#include "settings/snapshot.h"
#include "utilities/textutils.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSet>

namespace {

QString ajuste(const char *clave)
{
    return Cfg(QLatin1String(clave), QString(), QStringLiteral("DATOS"));
}

bool esSi(const char *clave)
{
    return ajuste(clave).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

text::Currency importe(const QString &t)
{
    return gUtil().TextoAImporte(t);
}

int decimales()
{
    bool ok = false;
    const int d = gCantidadDecimales.trimmed().toInt(&ok);
    return ok && d >= 0 && d <= 4 ? d : 2;
}

QString textoImporte(text::Currency v)
{
    return text::regional().formatNumber(v, -1, false);
}

void blanco(QLabel *l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
}

} // namespace

void FrmArtAlta::Inicializa()
{
    Steps s = passingOver();
    s.run([&] {
        EsRetail = esSi("RETAIL");
        Clase2ConIvaActivo = esSi("Clase2ConIva");
        MaestroConIvaActivo = esSi("MaestroArticuloConIva");
    });
    s.run([&] {
        if (ChkLimpiar->isChecked()) {
            ponerTexto(QStringLiteral("IdArticulo"), QString());
        } else {
            for (QLineEdit *t : txtfields)
                t->clear();
            for (QLineEdit *d : TxtDesc)
                d->clear();
            for (QLabel *l : lblDesc)
                l->setText(QStringLiteral("..."));
        }
    });
    s.run([&] {
        if (QLineEdit *c = caja(QStringLiteral("Codigo")))
            c->setFocus(Qt::OtherFocusReason);
    });
    s.run([&] {
        imglogo = QImage();
        PicLogo->clear();
    });
    s.run([&] { lblPreciosIva->setVisible(MaestroConIvaActivo); });
    s.run([&] {
        if (EsRetail) {
            caja(QStringLiteral("Precio"))->setEnabled(true);
            caja(QStringLiteral("Precio"))->show();
            caja(QStringLiteral("Utl_P1"))->show();
            lblPreciosIva->show();
        }
    });
    pIdLista.clear();
    s.run([&] {
        if (TasaIvaActual == text::Currency())
            TasaIvaActual = importe(ajuste("PIVA"));
    });
    s.run([&] {
        if (articulosajustes::esProgramaCompras()) {
            LblLista->setText(QStringLiteral("Lista: COMPRA"));
            return;
        }
        pIdLista = ajuste("Vemb_ListaPR");
        const QString nombre = gDB_Dll().DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"),
                                                    gUtil().AlineaDerecha(pIdLista, 4),
                                                    QStringLiteral("Nombre"),
                                                    QStringLiteral("IdLista"), ado::adBSTR,
                                                    QString(), true).toString();
        LblLista->setText(QStringLiteral("Lista: ") + pIdLista + QLatin1Char(' ') + nombre);
    });
    s.run([&] { ponerTexto(QStringLiteral("TasaIva"), textoImporte(TasaIvaActual)); });
    s.run([&] {
        for (int i = 0; i < 3; ++i) {
            TxtDesc[i]->clear();
            TxtDesc[i]->setModified(false);
        }
    });
    s.run([&] {
        for (QCheckBox *c : ChkFields)
            c->setChecked(false);
    });
    s.run([&] {
        blanco(LblProceso);
        Grabando = false;
        LblProceso->clear();
    });
    PrecioAnterior = CostoAnterior = UtilidadAnterior = text::Currency();
}

void FrmArtAlta::AsignarDatos()
{
    Steps s = passingOver();
    const bool abierto = rsArticulo.state() == ado::adStateOpen && !rsArticulo.eof();
    QSet<QString> columnas;
    if (abierto)
        for (int i = 0; i < rsArticulo.fieldCount(); ++i)
            columnas.insert(rsArticulo.field(i).name().toUpper());
    const auto columna = [&](const QString &nombre) {
        return columnas.contains(nombre.toUpper()) ? rsArticulo.value(nombre) : QVariant();
    };
    s.run([&] {
        ClaseVenta = ajuste("ClasePrecioVenta");
        if (ClaseVenta.trimmed().isEmpty())
            ClaseVenta = QStringLiteral("1");
    });
    EsExistente = true;
    s.run([&] {
        for (QLineEdit *t : txtfields) {
            const QString campo = fieldtable::field(t);
            if (columnas.contains(campo.toUpper()))
                t->setText(gUtil().TextoDeCampo(columna(campo)));
        }
    });
    s.run([&] {
        ponerTexto(QStringLiteral("Descripcion"),
                   gUtil().TextoDeCampo(columna(QStringLiteral("Descripcion"))));
    });
    s.run([&] {
        for (QCheckBox *c : ChkFields) {
            const QVariant v = columna(fieldtable::field(c));
            c->setChecked(v.isValid() && !v.isNull() && v.toInt() != 0);
        }
    });
    s.run([&] {
        LblProceso->setText(QStringLiteral("EL PRODUCTO YA EXISTE EN LA BASE DE DATOS"));
        LblProceso->repaint();
    });
    s.run([&] { CodArtNuevo = texto(QStringLiteral("IdArticulo")); });
    s.run([&] { pIdLista = ajuste("Vemb_ListaPR"); });
    s.run([&] {
        const QString columnaPrecio = QStringLiteral("precio") + ClaseVenta.trimmed();
        if (pIdLista.isEmpty()) {
            ponerTexto(QStringLiteral("Precio"), gUtil().TextoDeCampo(columna(columnaPrecio)));
            return;
        }
        ado::Recordset rs;
        gDB_Dll().AbrirRecordset(QStringLiteral("SELECT ") + columnaPrecio
                                     + QStringLiteral(" FROM v_ma_precios WHERE tipolista = 'V' "
                                                      "AND idlista = ")
                                     + DB_Dll::textLiteral(pIdLista)
                                     + QStringLiteral(" AND idarticulo = ")
                                     + DB_Dll::textLiteral(gUtil().AlineaDerecha(CodArtNuevo, 25)),
                                 rs);
        if (rs.state() == ado::adStateOpen && !rs.eof())
            ponerTexto(QStringLiteral("Precio"),
                       gUtil().TextoDeCampo(rs.value(columnaPrecio)));
        gDB_Dll().CierraRecordset(rs);
    });
    s.run([&] {
        TasaIvaActual = importe(texto(QStringLiteral("TasaIva")));
        if (TasaIvaActual == text::Currency())
            TasaIvaActual = importe(ajuste("PIVA"));
        ponerTexto(QStringLiteral("TasaIva"), textoImporte(TasaIvaActual));
    });
    s.run([&] {
        PrecioAnterior = importe(texto(QStringLiteral("Precio")));
        CostoAnterior = importe(texto(QStringLiteral("Costo")));
    });
    s.run([&] {
        QString campo = QStringLiteral("Precio");
        RecalculaPrecio(campo, false);
    });
    s.run([&] {
        const QString carpeta = RutaCompletaImg(RutaImagenes);
        const QString id = gUtil().TextoDeCampo(columna(QStringLiteral("IdArticulo"))).trimmed();
        const QString ruta = gUtil().TextoDeCampo(columna(QStringLiteral("RutaImagen")));
        if (!carpeta.isEmpty() && !ruta.isEmpty()) {
            for (const char *ext : {".bmp", ".jpg"}) {
                const QString miniatura = carpeta + QStringLiteral("thumbs4/") + id
                                          + QLatin1String(ext);
                if (VerificaArchivo(miniatura)) {
                    AsignarFoto(miniatura);
                    return;
                }
            }
        }
        if (ruta.isEmpty())
            imglogo = QImage();
        for (const char *ext : {".bmp", ".jpg"}) {
            const QString completa = carpeta + id + QLatin1String(ext);
            if (!carpeta.isEmpty() && VerificaArchivo(completa)) {
                AsignarFoto(completa);
                ponerTexto(QStringLiteral("RutaImagen"), completa);
                return;
            }
        }
        imglogo = QImage();
        PicLogo->clear();
    });
    s.run([&] {
        ObtenerDescMaestra2025(gUtil().TextoDeCampo(columna(QStringLiteral("codigobarra")))
                                   .trimmed(),
                               false, QString(), true);
    });
}

// A stored article found by its barcode or picked in the lookup, with the names of its codes.
void FrmArtAlta::muestraArticuloGuardado()
{
    AsignarDatos();
    VerRelacion();
    for (int i = 0; i < 3; ++i)
        TxtDesc[i]->setText(lblDesc[i]->text());
    EsNuevo = false;
    EsExistente = true;
}

void FrmArtAlta::AsignarFoto(const QString &Imagen)
{
    if (!ExisteArchivo(Imagen)) {
        PicLogo->setToolTip(QStringLiteral("No existe el archivo..."));
        imglogo = QImage();
        PicLogo->clear();
        return;
    }
    QImage imagen;
    if (!imagen.load(Imagen)) {
        ui::msgBox(QStringLiteral("No se pudo cargar la imagen ") + Imagen, ui::Critical,
                   QStringLiteral("Aviso al operador!!!"));
        imglogo = QImage();
        return;
    }
    imglogo = imagen;
    Escalar_Imagen(imglogo, PicLogo);
    PicLogo->setToolTip(Imagen);
}

void FrmArtAlta::Escalar_Imagen(const QImage &Img1, QLabel *Destino)
{
    if (Img1.isNull() || !Destino)
        return;
    // Fitted into the box with its proportions, never enlarged, centred.
    QSize tamano = Img1.size();
    if (tamano.width() > Destino->width() || tamano.height() > Destino->height())
        tamano.scale(Destino->size(), Qt::KeepAspectRatio);
    QPixmap lienzo(Destino->size());
    lienzo.fill(Qt::white);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect((Destino->width() - tamano.width()) / 2,
                      (Destino->height() - tamano.height()) / 2, tamano.width(),
                      tamano.height()),
                Img1);
    p.end();
    Destino->setPixmap(lienzo);
}

void FrmArtAlta::RecalculaPrecio(QString &Campo, bool DesdeUtilidad)
{
    Steps s = passingOver();
    if (Campo.compare(QLatin1String("UTL_P1"), Qt::CaseInsensitive) == 0)
        Campo = QStringLiteral("Precio");
    text::Currency C, P, T, U;
    s.run([&] {
        C = importe(texto(QStringLiteral("Costo")));
        P = importe(texto(QStringLiteral("Precio")));
        T = importe(texto(QStringLiteral("TasaIva")));
        if (T == text::Currency())
            T = importe(ajuste("PIVA"));
    });
    const int exento =
        fieldtable::indexOf(ChkFields, QStringLiteral("Exento"), fieldtable::Blanks::Ignored);
    const bool conIva = !(exento >= 0 && ChkFields[exento]->isChecked())
                        && (MaestroConIvaActivo
                            || (Clase2ConIvaActivo && Campo.size() > 5
                                && Campo.at(5) == QLatin1Char('2')));
    const double factor = T.toDouble() / 100.0 + 1.0;
    if (DesdeUtilidad || Campo.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0) {
        s.run([&] {
            U = importe(texto(QStringLiteral("Utl_P1")));
            if (U <= text::Currency())
                return;
            P = C + text::Currency::fromDouble((U * C).toDouble() / 100.0);
            if (conIva)
                P = text::Currency::fromDouble(P.toDouble() * factor);
            ponerTexto(QStringLiteral("Precio"), FmtMoneda(P.toString(), decimales(), false));
            PrecioAnterior = P;
        });
        return;
    }
    if (Campo.compare(QLatin1String("Precio"), Qt::CaseInsensitive) != 0)
        return;
    s.run([&] {
        if (conIva)
            P = text::Currency::fromDouble(P.toDouble() / factor);
        if (C != text::Currency())
            U = text::Currency::fromDouble((100.0 * P.toDouble()) / C.toDouble() - 100.0);
        U = U.rounded(decimales());
        UtilidadAnterior = U;
        ponerTexto(QStringLiteral("Utl_P1"), C < P ? textoImporte(U) : QStringLiteral("0"));
    });
}

void FrmArtAlta::PonerCodigo()
{
    ponerTexto(QStringLiteral("Codigo"), CodArtNuevo.trimmed());
    CodArtNuevo.clear();
}
