/*
 * Paints a page's items in list order, so later items cover earlier ones. Each rectangle is scaled
 * from millimetres to device dots and moved by the origin, while fonts are built once per look and
 * resolution and kept for later pages.
 */
#include "platform/report/pagepainter.h"

#include <QPainter>

namespace report {

// The reference points into the hash, so use it before the next call, whose insert may move the
// entries.
const QFont &PagePainter::font(const FontSpec &spec, double dotsPerMm)
{
    const QString key = spec.family + u'|' + QString::number(spec.size) + u'|'
        + QString::number(int(spec.bold)) + QString::number(int(spec.italic)) + u'|'
        + QString::number(dotsPerMm);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        QFont f(spec.family);
        // Points become millimetres, then dots: 10 pt at 11.811 dots per mm (300 dpi) is 41.67,
        // rounded to 42. The minimum of 1 is there because Qt refuses a pixel size of zero.
        f.setPixelSize(qMax(1, qRound(spec.size * 25.4 / 72.0 * dotsPerMm)));
        f.setBold(spec.bold);
        f.setItalic(spec.italic);
        it = m_fonts.insert(key, f);
    }
    return *it;
}

void PagePainter::paint(QPainter &painter, const Page &page, double k, QPointF origin)
{
    auto map = [&](const QRectF &r) {
        return QRectF(origin.x() + r.x() * k, origin.y() + r.y() * k, r.width() * k,
                      r.height() * k);
    };
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case ItemKind::Text:
            if (item.text.isEmpty())
                break;
            painter.setFont(font(item.font, k));
            painter.setPen(item.color);
            painter.drawText(map(item.rect),
                             item.align | (item.wrap ? Qt::TextWordWrap : 0),
                             item.text);
            break;
        case ItemKind::Line: {
            // Thin lines are kept at least one dot wide.
            QPen pen(item.color, qMax(1.0, item.lineWidth * k));
            painter.setPen(pen);
            const QRectF r = map(item.rect);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ItemKind::Box: {
            const QRectF r = map(item.rect);
            // The fill goes first so that the border stays visible on top of it.
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            if (item.lineWidth > 0) {
                painter.setPen(QPen(item.color, qMax(1.0, item.lineWidth * k)));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        case ItemKind::Picture: {
            const QRectF box = map(item.rect);
            // Fits the picture inside the box without distortion and centres it: 200 x 100 in a
            // box of 100 x 100 becomes 100 x 50, placed 25 below the top.
            QSizeF size = item.image.size();
            size.scale(box.size(), Qt::KeepAspectRatio);
            const QRectF target(box.x() + (box.width() - size.width()) / 2,
                                box.y() + (box.height() - size.height()) / 2, size.width(),
                                size.height());
            painter.drawImage(target, item.image);
            break;
        }
        case ItemKind::Subreport:
            break;
        }
    }
}

} // namespace report
