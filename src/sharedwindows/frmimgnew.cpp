#include "sharedwindows/frmimgnew.h"

#include "errors/passover.h"
#include "errors/steps.h"
#include "platform/ado/exception.h"
#include "platform/ui/twips.h"
#include "utilities/fileutils.h"
#include "sharedwindows/ajustarproporcion.h"
#include "sharedwindows/iconoventana.h"
#include "sharedwindows/picturebox.h"
#include "sharedwindows/rt_imgthumbs.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

// The picture loader: an empty path is an empty picture; a missing or unreadable file fails.
QImage cargaImagen(const QString &ruta)
{
    if (ruta.isEmpty())
        return QImage();
    const QString archivo = localPath(ruta);
    if (!QFileInfo(archivo).isFile())
        throw ado::Exception(53, QStringLiteral("No se encontró el archivo: ") + ruta);
    QImageReader reader(archivo);
    const QImage imagen = reader.read();
    if (imagen.isNull())
        throw ado::Exception(481, QStringLiteral("La imagen no es válida: ") + ruta);
    return imagen;
}

} // namespace

FrmImgNew::FrmImgNew()
    : QDialog(nullptr, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmImgNew"));
    setWindowTitle(QStringLiteral("Ver imagen"));
    setWindowIcon(iconoVentana());
    setSizeGripEnabled(false);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);
    setAutoFillBackground(true);
    resize(twips::toPixels(7590), twips::toPixels(7215));

    Picture1 = new PictureBox(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setLineWidth(1);
    Picture1->setGeometry(twips::rect(0, 0, 7575, 7215));
}

void FrmImgNew::Form_Load()
{
    Steps steps(QStringLiteral("Load"), Steps::RetryIgnore);
    steps.run([&] { setWindowTitle(pImagen); });
    steps.run([&] { Image1 = cargaImagen(RutaCompletaImg(pImagen)); });
    steps.run([&] { Escalar_Imagen(Image1, Picture1); });
}

void FrmImgNew::Escalar_Imagen(const QImage &Img1, PictureBox *Destino)
{
    if (Img1.isNull())
        return;
    Destino->Cls();
    // A bitmap's own size in twips: HIMETRIC at the screen's 96 dots per inch, then to twips.
    const float w = float(Img1.width() * twips::PerPixel);
    const float h = float(Img1.height() * twips::PerPixel);
    const float cajaAncho = float(twips::fromPixels(Destino->width()));
    const float cajaAlto = float(twips::fromPixels(Destino->height()));
    float fw = 0;
    float fh = 0;
    AjustarProporcion(w, h, cajaAncho, cajaAlto, fw, fh);
    const QRectF destino((cajaAncho - fw) / 2, (cajaAlto - fh) / 2, fw, fh);
    const double porPixel = twips::PerPixel;
    Destino->PaintPicture(Img1, QRectF(destino.topLeft() / porPixel, destino.size() / porPixel));
}

// The picture box takes the window's outer size, frame and title bar included, so the picture
// is centred in the box rather than in the visible area.
void FrmImgNew::Form_Resize()
{
    Steps steps = passingOver();
    steps.run([&] { Picture1->resize(frameGeometry().size()); });
    steps.run([&] { Escalar_Imagen(Image1, Picture1); });
}

void FrmImgNew::Form_Activate()
{
    resize(width() + twips::toPixels(10), height() + twips::toPixels(10));
}

void FrmImgNew::showEvent(QShowEvent *event)
{
    if (!m_activada) {
        Form_Load();
        QDialog::showEvent(event);
        m_activada = true;
        Form_Activate();
        return;
    }
    QDialog::showEvent(event);
}

void FrmImgNew::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Form_Resize();
}
