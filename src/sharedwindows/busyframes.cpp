#include "sharedwindows/busyframes.h"

#include <QPainter>

QPixmap busyFrame(int frame, int count, QSize size)
{
    const double radius = qMin(size.width(), size.height()) / 2.0;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    for (int spoke = 0; spoke < count; ++spoke) {
        // The spoke of this frame is darkest; the ones behind it fade out.
        const int age = (frame - spoke + count) % count;
        QColor colour(40, 80, 160);
        colour.setAlphaF(1.0 - 0.8 * age / count);
        painter.setPen(QPen(colour, radius / 5.0, Qt::SolidLine, Qt::RoundCap));
        painter.save();
        painter.rotate(360.0 * spoke / count);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.85));
        painter.restore();
    }
    return pixmap;
}
