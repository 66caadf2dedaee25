// The legacy master-data lookup of a barcode, and the barcode's picture from the picture
// server.
#include "products/articles/frmartalta.h"

#include "errors/runtimeerror.h"
#include "errors/steps.h"
#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "platform/http/http.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/waitcursor.h"
#include "products/articles/articulosajustes.h"
#include "products/articles/elcodigo.h"
#include "products/articles/nombreseguro.h"
#include "sharedwindows/rt_imgthumbs.h"
#include "products/json/jsonreader.h"
#include "products/productinfo/productinfosettings.h"
#include "products/productinfo/urlutility.h"
#include "settings/config.h"
#include "utilities/fileutils.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

void estado(QLabel *l, const QString &texto, const QColor &color)
{
    l->setText(texto);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, color);
    l->setPalette(p);
    l->repaint();
}

QString textoDe(const JsonValue &v, const char *clave)
{
    const JsonValue m = v.member(QLatin1String(clave));
    return m.isText() ? m.text() : QString();
}

const char *const NoExiste = "Actualmente el codigo informado no existe en la base maestra";

} // namespace

QString FrmArtAlta::ObtenerDescMaestra(const QString &codigo, bool &pError, QString &Mensaje)
{
    const QColor amarillo(255, 255, 0);
    if (ChkBaseMaestra->checkState() == Qt::Unchecked) {
        estado(LblProceso, QStringLiteral("Consultando Base Maestra DESACTIVADA..."), amarillo);
        return QString();
    }
    estado(LblProceso, QStringLiteral("Consultando Base Maestra..."), amarillo);
    const QString servicio = Cfg(QStringLiteral("WSArticulos"), QString(),
                                 QStringLiteral("DATOS")).trimmed();
    if (servicio.isEmpty()) {
        LblProceso->setText(QStringLiteral("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  "
                                           "Vaya a Utilidades, Configuracion del Sistema, Solapa "
                                           "Articulos"));
        pError = false;
        return QString();
    }
    if (codigo.trimmed().isEmpty()) {
        Mensaje = QStringLiteral("Debe informar el codigo.");
        ui::msgBox(QStringLiteral("Debe informar el numero de Codigo de Barras"), ui::Critical,
                   QStringLiteral("Aviso al Operador"));
        pError = true;
        return QString();
    }
    LblProceso->setText(QStringLiteral("NO SE PUDO CONECTAR AL WEB SERVICE DE ARTICULOS"));

    QString resultado;
    Steps s(QStringLiteral("ObtenerDescMaestra"), Steps::RetryIgnore);
    http::Response r;
    s.run([&] {
        // The barcode stays one segment of the address, whatever it holds.
        r = http::get(servicio + urlutility::pathSegment(codigo.trimmed()),
                      productInfoOptions());
        if (!r.completed && !r.couldNotConnect)
            runtimeerror::raise(runtimeerror::PathFileAccess, r.error);
    });
    if (s.left())
        return resultado;
    if (r.couldNotConnect)
        return ObtenerDescMaestra2025(codigo, false, QString(), false);

    const auto noExiste = [&] {
        resultado.clear();
        pError = true;
        Mensaje = QLatin1String(NoExiste);
        LblProceso->setText(Mensaje);
        LblProceso->repaint();
        estado(LblProceso, Mensaje, Qt::white);
    };
    QString cuerpo = QString::fromUtf8(r.body);
    cuerpo.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (cuerpo.trimmed().isEmpty()) {
        noExiste();
        return resultado;
    }
    const JsonValue respuesta = JsonDecodifica(cuerpo);
    if (textoDe(respuesta, "descripcion").trimmed().isEmpty()) {
        ObtenerDescMaestra2025(codigo, false, QString(), false);
        noExiste();
        return resultado;
    }
    s.run([&] {
        resultado = textoDe(respuesta, "descripcion");
        struct Codigo { const char *miembro; const char *tabla; const char *campo; };
        const Codigo codigos[] = {{"descRubro", "v_ta_rubros", "IdRubro"},
                                  {"descMarca", "V_TA_TipoArticulo", "IdTipo"},
                                  {"descUnidad", "v_ta_unidad", "IdUnidad"}};
        for (const Codigo &c : codigos) {
            QString d = textoDe(respuesta, c.miembro);
            const QString codigoTabla = ::ElCodigo(QLatin1String(c.tabla), d);
            ponerTexto(QLatin1String(c.campo), codigoTabla);
            if (QLabel *l = etiqueta(QLatin1String(c.campo)))
                l->setText(d);
            // The description boxes stand where the hidden labels are.
            if (QLineEdit *caja = descripcion(QLatin1String(c.campo)))
                caja->setText(d);
        }
        estado(LblProceso, QStringLiteral("Encontrado..."), QColor(0, 255, 0));
        ObtenerDescMaestra2025(codigo, false, QString(), true);
    });
    return resultado;
}

void FrmArtAlta::PerformSearch(const QString &ean)
{
    Q_UNUSED(ean);
}

void FrmArtAlta::DescargarImagen()
{
    lblMensaje->setText(QStringLiteral("Descargando imagen..."));
    QString barra = texto(QStringLiteral("Codigo"));
    if (barra.trimmed().isEmpty())
        barra = ui::dialogs().inputBox(QStringLiteral("Ingrese el codigo de barras"),
                                       QStringLiteral("Codigo de Barra"), QString());
    barra = barra.trimmed();
    if (barra.isEmpty()) {
        lblMensaje->setText(QStringLiteral("para descargar la imagen debe informar el codigo de "
                                           "barras..."));
        return;
    }
    ponerTexto(QStringLiteral("Codigo"), barra);
    const QString servidor = articulosajustes::servidorImagenesCodigo();
    const QString carpeta = RutaCompletaImg(RutaImagenes);
    const QString archivo = carpeta.isEmpty()
                                ? QString()
                                : carpeta + QStringLiteral("TMP_")
                                      + nombreSeguro(
                                          texto(QStringLiteral("IdArticulo")).trimmed())
                                      + QStringLiteral(".jpg");
    bool cargada = false;
    if (!servidor.isEmpty() && !archivo.isEmpty() && QDir().mkpath(carpeta)) {
        http::Response r;
        {
            const ui::WaitCursor espera;
            lblMensaje->setText(QStringLiteral("Descargando imagen..."));
            // A picture left from an earlier download is never taken for this one.
            QFile::remove(archivo);
            r = http::getToFile(servidor + QStringLiteral("/UPC/")
                                    + urlutility::pathSegment(barra) + QStringLiteral(".png"),
                                archivo, productInfoOptions());
        }
        QImage imagen;
        if (r.completed && r.status == 200 && VerificaArchivo(archivo) && imagen.load(archivo)) {
            Escalar_Imagen(imagen, PicLogo);
            cargada = true;
        }
        QFile::remove(archivo);
    }
    lblMensaje->setText(cargada ? QStringLiteral("Imagen descargada con exito...")
                                : QStringLiteral("No se encontro la imagen para el Codigo ")
                                      + barra);
}
