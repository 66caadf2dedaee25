#include "mail/frmenviar.h"

#include "base/programfolders.h"
#include "base/utilobjects.h"
#include "base/vornsistema.h"
#include "platform/ui/dialogs.h"
#include "utilities/runtime.h"
#include "sharedwindows/frmimgnew.h"
#include "sharedwindows/rt_imgthumbs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

QString carpetaImagenes()
{
    return carpetaProgramaConBarra() + QStringLiteral("IMAGENES/");
}

// yyyyMMddHHmmss of the server's clock, with "_n" when a picture of that name exists already,
// so no kept picture or published thumbnail is replaced.
QString sello()
{
    const QString base = FechaServidor().toString(QStringLiteral("yyyyMMddHHmmss"));
    const QDir carpeta(carpetaImagenes());
    QString nombre = base;
    for (int n = 1; carpeta.exists(QStringLiteral("TMP_") + nombre + QStringLiteral(".jpg"))
                    || carpeta.exists(nombre + QStringLiteral(".jpg"))
                    || carpeta.exists(QStringLiteral("thumbs5/") + nombre + QStringLiteral(".bmp"));
         ++n)
        nombre = base + u'_' + QString::number(n);
    return nombre;
}

void esperaMs(int ms)
{
    QEventLoop espera;
    QTimer::singleShot(ms, &espera, &QEventLoop::quit);
    espera.exec();
}

} // namespace

void FrmEnviar::AbrirAdjunto(const QString &QueArchivo, bool MostrarVentana)
{
    QString archivo = QueArchivo;
    if (!archivo.contains(u'"') && archivo.contains(u' '))
        archivo = u'"' + archivo + u'"';
    gSistema().AbreConShell(archivo, MostrarVentana ? 6 : 0);
}

void FrmEnviar::CmdAbrir_Click()
{
    AbrirAdjunto(txtAttach->text(), true);
}

void FrmEnviar::CmdCopiar_Click()
{
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(txtMensajeWhatsapp->toPlainText());
    lblAviso->setVisible(true);
    QCoreApplication::processEvents();
    esperaMs(1000);
    QCoreApplication::processEvents();
    lblAviso->setVisible(false);
}

void FrmEnviar::imglogo_DblClick()
{
    const QString ruta = texto(4);
    if (ruta.isEmpty())
        return;
    FrmImgNew visor;
    visor.pImagen = ruta;
    visor.exec();
}

void FrmEnviar::AsignarFoto(const QString &Imagen)
{
    if (!QFileInfo(Imagen).isFile()) {
        imglogo->setToolTip(QStringLiteral("No existe el archivo..."));
        return;
    }
    QImageReader lector(Imagen);
    lector.setAutoTransform(true);
    const QImage imagen = lector.read();
    if (imagen.isNull()) {
        if (!pSilencioso)
            ui::msgBox(lector.errorString(), ui::Critical, QStringLiteral("Aviso al operador!!!"));
        imglogo->clear();
        return;
    }
    imglogo->setPixmap(QPixmap::fromImage(imagen));
    imglogo->setToolTip(Imagen);
    PicLogo->setPixmap(QPixmap::fromImage(
        imagen.scaled(PicLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Keeps a copy of the picture, writes its thumbnail and publishes the thumbnail.
void FrmEnviar::GeneraThumb(QString &Tmp, const QString &id)
{
    frmEspera->show();
    LinkDocumento.clear();
    const auto falla = [this] {
        frmEspera->hide();
        ui::msgBox(QStringLiteral("Error al subir la imagen. Intente nuevamente."),
                   ui::Information, QStringLiteral("Aviso"));
    };
    QString copia;
    if (!GenerarThumbMedida(QStringLiteral("IMAGENES/"), Tmp, id, 0, copia, 1100, 950)) {
        falla();
        return;
    }
    Tmp = carpetaImagenes() + QStringLiteral("thumbs5/") + id + QStringLiteral(".bmp");
    if (!QFileInfo(Tmp).isFile()) {
        falla();
        return;
    }
    QString nombre = QStringLiteral("DOCUMENTO_IMAGEN");
    QString extension = QStringLiteral("bmp");
    bool mantiene = false;
    uploadAdjuntoWeb(Tmp, nombre, extension, mantiene, false, false);
    setTexto(4, Tmp);
    QFile::remove(carpetaImagenes() + QStringLiteral("TMP_") + id + QStringLiteral(".jpg"));
    frmEspera->hide();
}

void FrmEnviar::CmdBuscar_Click()
{
    const QString ruta = ui::dialogs().openFileName(
        QStringLiteral("Buscar Archivos"),
        QStringLiteral("Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico"), QString());
    if (ruta.isEmpty())
        return;
    setTexto(4, ruta.trimmed());
    AsignarFoto(ruta);
    const QString id = sello();
    QDir().mkpath(carpetaImagenes());
    QString temporal = carpetaImagenes() + QStringLiteral("TMP_") + id + QStringLiteral(".jpg");
    if (!imglogo->pixmap().save(temporal, "JPG"))
        return;
    GeneraThumb(temporal, id);
    if (!LinkDocumento.isEmpty())
        txtMensajeWhatsapp->setPlainText(txtMensajeWhatsapp->toPlainText()
                                         + QStringLiteral("\r\nLink del documento : ")
                                         + LinkDocumento);
    AsignarFoto(ruta);
}

void FrmEnviar::cmdPegar_Click()
{
    frmEspera->show();
    const QString id = sello();
    const QImage imagen = QApplication::clipboard()->image();
    if (imagen.isNull()) {
        frmEspera->hide();
        ui::msgBox(QStringLiteral("Imagen no válida"), ui::Critical, QStringLiteral("Aviso"));
        return;
    }
    imglogo->setPixmap(QPixmap::fromImage(imagen));
    PicLogo->setPixmap(QPixmap::fromImage(
        imagen.scaled(PicLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    QDir().mkpath(carpetaImagenes());
    QString temporal = carpetaImagenes() + QStringLiteral("TMP_") + id + QStringLiteral(".jpg");
    imagen.save(temporal, "JPG");
    GeneraThumb(temporal, id);
    if (!LinkDocumento.isEmpty())
        txtMensajeWhatsapp->setPlainText(txtMensajeWhatsapp->toPlainText()
                                         + QStringLiteral("\r\nLink del documento : ")
                                         + LinkDocumento);
    frmEspera->hide();
}
