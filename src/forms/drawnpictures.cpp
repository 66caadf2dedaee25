#include "forms/drawnpictures.h"

#include <QPainter>
#include <QPainterPath>

namespace drawnpictures {

namespace {

const QColor Trazo(64, 64, 64);
const QColor Verde(46, 125, 50);
const QColor Azul(33, 101, 178);

// Two small chevrons pointing right, in the middle of a 16-unit square.
void chevrones(QPainter &p)
{
    p.setPen(QPen(Trazo, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const qreal x : {4.0, 8.5}) {
        const QPointF trazo[] = {{x, 4.5}, {x + 3.5, 8}, {x, 11.5}};
        p.drawPolyline(trazo, 3);
    }
}

// A white arrow pointing up on a green disc.
void flechaEnDisco(QPainter &p)
{
    p.setPen(QPen(Verde.darker(130), 1));
    p.setBrush(Verde);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    const QPointF punta[] = {{8, 3.5}, {12.5, 8.5}, {9.6, 8.5}, {9.6, 12.5}, {6.4, 12.5},
                             {6.4, 8.5}, {3.5, 8.5}};
    p.drawPolygon(punta, 7);
}

// A circular arrow: the list goes back to its first order.
void vuelta(QPainter &p)
{
    QPainterPath arco;
    arco.arcMoveTo(QRectF(3, 3, 10, 10), 60);
    arco.arcTo(QRectF(3, 3, 10, 10), 60, 280);
    p.setPen(QPen(Azul, 2.2, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arco);
    // The arrow's head at the arc's start, pointing along it.
    p.setPen(Qt::NoPen);
    p.setBrush(Azul);
    const QPointF cabeza[] = {{8.2, 0.6}, {12.8, 3.2}, {8.6, 6.6}};
    p.drawPolygon(cabeza, 3);
}

// A framed list of lines.
void lista(QPainter &p)
{
    p.setPen(QPen(Trazo, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Trazo, 1.4));
    for (const qreal y : {4.5, 7.0, 9.5, 12.0})
        p.drawLine(QPointF(4, y), QPointF(12, y));
}

} // namespace

bool drawn(QStyle::StandardPixmap picture)
{
    switch (picture) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
    case QStyle::SP_ToolBarVerticalExtensionButton:
    case QStyle::SP_ArrowUp:
    case QStyle::SP_ArrowDown:
    case QStyle::SP_BrowserReload:
    case QStyle::SP_FileDialogDetailedView:
        return true;
    default:
        return false;
    }
}

QPixmap pixmap(QStyle::StandardPixmap picture, int side)
{
    if (!drawn(picture) || side <= 0)
        return QPixmap();
    QPixmap imagen(side, side);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 16.0, side / 16.0);
    switch (picture) {
    case QStyle::SP_ToolBarHorizontalExtensionButton:
        chevrones(p);
        break;
    case QStyle::SP_ToolBarVerticalExtensionButton:
        p.translate(16, 0);
        p.rotate(90);
        chevrones(p);
        break;
    case QStyle::SP_ArrowUp:
        flechaEnDisco(p);
        break;
    case QStyle::SP_ArrowDown:
        p.translate(16, 16);
        p.rotate(180);
        flechaEnDisco(p);
        break;
    case QStyle::SP_BrowserReload:
        vuelta(p);
        break;
    default:
        lista(p);
        break;
    }
    return imagen;
}

QIcon icon(QStyle::StandardPixmap picture)
{
    QIcon icono;
    if (!drawn(picture))
        return icono;
    for (const int side : {8, 16, 24, 32})
        icono.addPixmap(pixmap(picture, side));
    return icono;
}

} // namespace drawnpictures
