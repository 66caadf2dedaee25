// The product lookup of a barcode in the product-info service: the form's boxes, the picture
// and the reference prices with their shops' icons.
#include "products/articles/frmartalta.h"

#include "base/utilobjects.h"
#include "base/vornutil.h"
#include "errors/steps.h"
#include "platform/shell/shell.h"
#include "platform/text/regional.h"
#include "platform/ui/fieldtable.h"
#include "products/articles/articulosajustes.h"
#include "products/articles/nombreseguro.h"
#include "products/productinfo/productinfosettings.h"
#include "settings/config.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

const QColor amarillo(255, 255, 0);
const QColor rojo(255, 0, 0);
const QColor verde(0, 255, 0);

void fondo(QLabel *l, const QColor &c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
}

// The cache's file name of a product picture: the service's name up to its first "." and
// ".jpg"; empty when nothing usable is left.
QString nombreCache(const QString &imageName)
{
    const QString base = nombreSeguro(imageName.section(QLatin1Char('.'), 0, 0));
    return base.isEmpty() ? QString() : base + QStringLiteral(".jpg");
}

QString carpetaConBarra(const QString &carpeta)
{
    return carpeta.endsWith(QLatin1Char('/')) ? carpeta : carpeta + QLatin1Char('/');
}

} // namespace

QString FrmArtAlta::ObtenerDescMaestra2025(const QString &codigo, bool, const QString &,
                                           bool llenarlist)
{
    Steps s(QStringLiteral("ObtenerDescMaestra2025"), Steps::RetryIgnore);
    if (!llenarlist) {
        s.run([&] {
            Inicializa();
            txtfields[8]->setText(codigo);
        });
    }
    fieldtable::setTag(Label9, codigo);
    s.run([&] {
        ProductInfo.URL_SERVICE = articulosajustes::productInfoUrl();
        ProductInfo.API_KEY = articulosajustes::productInfoApiKey();
        ProductInfo.Timeouts = productInfoOptions();
    });
    ListView1->clear();
    LblProceso->clear();
    pDescription.clear();
    pDescriptionBrand.clear();
    pDescriptionUnitOfMeasurement.clear();
    pImageLinkToDownload.clear();
    pImageName.clear();
    LblProceso->setText(QStringLiteral("Consultando Base Maestra..."));
    fondo(LblProceso, amarillo);
    LblProceso->repaint();

    if (!ProductInfo.GetProductInfo(codigo)) {
        LblProceso->setVisible(true);
        LblProceso->setText(QStringLiteral("No se ha podido consultar el EAN en el webservice, ha "
                                           "ocurrido el siguiente error: \r\n\r\n")
                            + ProductInfo.ErrMessage);
        return QString();
    }

    QString carpeta = CarpetaTemporal();
    QString archivo = nombreSeguro(ProductInfo.ImageName);
    if (!llenarlist) {
        s.run([&] {
            // An empty answer leaves what the boxes hold.
            if (!ProductInfo.Description.trimmed().isEmpty())
                ponerTexto(QStringLiteral("Descripcion"), ProductInfo.Description.toUpper());
            if (QLineEdit *marca = descripcion(QStringLiteral("idtipo")))
                if (!ProductInfo.DescriptionBrand.trimmed().isEmpty())
                    marca->setText(ProductInfo.DescriptionBrand.toUpper());
            if (QLineEdit *unidad = descripcion(QStringLiteral("IdUnidad")))
                if (!ProductInfo.DescriptionUnitOfMeasurement.trimmed().isEmpty())
                    unidad->setText(ProductInfo.DescriptionUnitOfMeasurement.toUpper());
        });
        pDescription = texto(QStringLiteral("Descripcion"));
        if (const QLineEdit *marca = descripcion(QStringLiteral("idtipo")))
            pDescriptionBrand = marca->text();
        if (const QLineEdit *unidad = descripcion(QStringLiteral("IdUnidad")))
            pDescriptionUnitOfMeasurement = unidad->text();
        pImageLinkToDownload = ProductInfo.ImageLinkToDownload;
        pImageName = ProductInfo.ImageName;
        archivo = nombreCache(ProductInfo.ImageName);
        const QString cache = Cfg(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY"), QString(),
                                  QStringLiteral("DATOS")).trimmed();
        if (!cache.isEmpty() && QFileInfo(cache).isDir())
            carpeta = cache;
    }

    if (ChkBaseMaestra->checkState() == Qt::Checked && !archivo.isEmpty()) {
        s.run([&] {
            QString ruta = QDir(carpeta).filePath(archivo);
            if (!QFileInfo(ruta).isFile()
                && !ProductInfo.DownloadProductImage(codigo, ruta, ProductInfo.ErrMessage,
                                                     QStringLiteral("JPG")))
                ruta.clear();
            if (ruta.isEmpty())
                return;
            QImage imagen;
            if (!imagen.load(ruta))
                return;   // not a picture: passed over
            imglogo = imagen;
            ponerTexto(QStringLiteral("RutaImagen"), ruta);
            Escalar_Imagen(imglogo, PicLogo);
        });
    }

    ImageList1.clear();
    ImageList1Claves.clear();
    const QString temporal = carpetaConBarra(CarpetaTemporal());
    for (const ProductPrice &precio : ProductInfo.ProductPrices) {
        s.run([&] {
            const QString clave = claveIcono(precio.commerce);
            const QString nombre = nombreSeguro(precio.commerce);
            // A shop listed twice keeps the icon it already has.
            if (nombre.isEmpty() || ImageList1.contains(clave))
                return;
            const QString icono = temporal + nombre + QStringLiteral("fav-icon.ico");
            if (!TryGetFavIconCommerce(precio.commerce, icono))
                return;
            const QIcon i(icono);
            if (!i.pixmap(16, 16).isNull()) {
                ImageList1.insert(clave, i);
                ImageList1Claves << clave;
            }
        });
    }

    text::Currency menor;
    QTreeWidgetItem *mejor = nullptr;
    const QDate hoy = QDate::currentDate();
    for (const ProductPrice &precio : ProductInfo.ProductPrices) {
        AddGetPriceListItem(ListView1, precio);
        QTreeWidgetItem *fila = ListView1->topLevelItem(ListView1->topLevelItemCount() - 1);
        const qint64 dias = hoy.daysTo(precio.priceDate);
        if (dias >= 0 && precio.availableQuantity > 0 && precio.isAvailable
            && (menor == text::Currency() || precio.currentPrice < menor)) {
            menor = precio.currentPrice;
            mejor = fila;
        }
        if (dias <= -5 || precio.availableQuantity == 0 || !precio.isAvailable)
            PaintListviewItem(fila, rojo, false);
    }
    if (mejor)
        PaintListviewItem(mejor, verde, true);
    return pDescription;
}

bool FrmArtAlta::TryGetFavIconCommerce(const QString &commerce, const QString &iconFile)
{
    if (QFileInfo(iconFile).isFile())
        return true;
    QString fallo;
    return ProductInfo.DownloadCommerceFavIcon(commerce, iconFile, fallo, QStringLiteral("ICO"));
}

void FrmArtAlta::AddGetPriceListItem(QTreeWidget *list, const ProductPrice &price)
{
    auto *fila = new QTreeWidgetItem(list);
    fila->setText(0, price.commerce);
    const int indice = GetCommerceIconIndex(claveIcono(price.commerce));
    if (indice > 0)
        fila->setIcon(0, ImageList1.value(ImageList1Claves.at(indice - 1)));
    fila->setText(1, price.priceDate.toString(QStringLiteral("dd/MM/yy")));
    fila->setText(2, QStringLiteral("$ ")
                         + text::regional().formatNumber(price.currentPrice, 2, false));
    fila->setText(3, QString::number(price.availableQuantity));
    fila->setText(4, price.isAvailable ? QStringLiteral("SI") : QStringLiteral("NO"));
    fila->setText(5, price.url);
    for (int c = 2; c <= 4; ++c)
        fila->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

void FrmArtAlta::PaintListviewItem(QTreeWidgetItem *listviewItem, const QColor &Color, bool bold)
{
    if (!listviewItem)
        return;
    for (int c = 0; c < listviewItem->columnCount(); ++c) {
        listviewItem->setForeground(c, Color == verde ? QColor(0, 128, 0) : Color);
        QFont f = listviewItem->font(c);
        f.setBold(bold);
        listviewItem->setFont(c, f);
    }
    listviewItem->setData(0, Qt::UserRole, Color);
}

int FrmArtAlta::GetCommerceIconIndex(const QString &key) const
{
    return int(ImageList1Claves.indexOf(key)) + 1;
}

QString FrmArtAlta::CarpetaTemporal() const
{
    return shell::tempFolder();
}

QString FrmArtAlta::claveIcono(const QString &commerce)
{
    return QStringLiteral("D") + gUtil().CodificaTexto(commerce);
}
