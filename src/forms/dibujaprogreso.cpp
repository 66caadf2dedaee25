#include "forms/dibujaprogreso.h"

#include "errors/runtimeerror.h"

#include <QLabel>
#include <QPainter>

#include <cmath>

namespace {

QColor colorVB(qint32 color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace

void DibujaProgreso(QLabel &caja, const QVariant &porcentaje, qint32 color,
                    const QString &titulo)
{
    bool ok = false;
    const double valor = porcentaje.toDouble(&ok);
    if (!ok)
        runtimeerror::raise(runtimeerror::TypeMismatch);
    QImage imagen(caja.size(), QImage::Format_RGB32);
    imagen.fill(caja.palette().color(caja.backgroundRole()));
    QPainter pintor(&imagen);
    pintor.setFont(caja.font());
    pintor.setPen(caja.palette().color(caja.foregroundRole()));
    const double entero = std::round(valor);
    const QString texto = titulo + u' ' + (entero == 0 ? QString() : QString::number(entero))
        + u'%';
    const QFontMetrics medidas(caja.font());
    const QPoint origen((imagen.width() - medidas.horizontalAdvance(texto)) / 2,
                        (imagen.height() - medidas.height()) / 2);
    pintor.drawText(QRect(origen, QSize(medidas.horizontalAdvance(texto), medidas.height())),
                    Qt::AlignLeft | Qt::AlignTop, texto);
    // The bar over the text with the not-xor pen, so the text under it shows inverted.
    pintor.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    const int ancho = int(std::lround(imagen.width() * valor / 100.0));
    pintor.fillRect(QRect(0, 0, ancho, imagen.height()), colorVB(color));
    pintor.end();
    caja.setPixmap(QPixmap::fromImage(imagen));
    caja.repaint();
}
