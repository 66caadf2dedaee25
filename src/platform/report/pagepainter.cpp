#include "platform/report/pagepainter.h"

#include <QPaintEngine>
#include <QPainter>

#include <optional>

namespace report {

namespace {

// Characters whose glyphs stand one after the other with only pair kerning between them, so
// that their kerned advances add up to the width the text is drawn with.
bool plainText(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0xff && u != 0xad)
            || u == 0x2013 || u == 0x2014 || u == 0x2018 || u == 0x2019 || u == 0x201c
            || u == 0x201d || u == 0x2026 || u == 0x20ac;
        if (!plain)
            return false;
    }
    return true;
}

} // namespace

// Measuring a text shapes it as drawing it does again; on a PDF page, where thousands of texts
// are measured for their alignment, plain text is measured from its glyphs' kerned advances.
double PagePainter::Font::width(const QString &text) const
{
    if (!raw.isValid() || !plainText(text))
        return metrics->horizontalAdvance(text);
    double sum = 0;
    for (const QPointF &advance : raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text),
                                                              QRawFont::KernedAdvances))
        sum += advance.x();
    return sum;
}

PagePainter::Font &PagePainter::font(const FontSpec &plan, double dotsPerMm, QPaintDevice *device)
{
    const FontKey key{plan.family, plan.size, plan.bold, plan.italic, dotsPerMm, device};
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        Font f;
        f.font = QFont(plan.family);
        f.font.setPixelSize(qMax(1, qRound(plan.size * 25.4 / 72.0 * dotsPerMm)));
        f.font.setBold(plan.bold);
        f.font.setItalic(plan.italic);
        f.metrics = std::make_unique<QFontMetricsF>(f.font, device);
        f.ascent = f.metrics->ascent();
        f.height = f.metrics->ascent() + f.metrics->descent();
        if (device && device->paintEngine() && device->paintEngine()->type() == QPaintEngine::Pdf)
            f.raw = QRawFont::fromFont(f.font);
        it = m_fonts.emplace(key, std::move(f)).first;
    }
    return it->second;
}

void PagePainter::paint(QPainter &painter, const Page &page, double k, QPointF origin)
{
    auto map = [&](const QRectF &r) {
        return QRectF(origin.x() + r.x() * k, origin.y() + r.y() * k, r.width() * k,
                      r.height() * k);
    };
    // Each change of font or pen is written into the page; texts in a row mostly share both.
    const Font *fuenteActual = nullptr;
    std::optional<QColor> lapizDeTexto;
    for (const PageItem &item : page.items) {
        switch (item.kind) {
        case ItemKind::Text:
        {
            if (item.text.isEmpty())
                break;
            const Font &f = font(item.font, k, painter.device());
            if (&f != fuenteActual) {
                painter.setFont(f.font);
                fuenteActual = &f;
            }
            if (lapizDeTexto != item.color) {
                painter.setPen(item.color);
                lapizDeTexto = item.color;
            }
            const QRectF r = map(item.rect);
            // A single line that fits its box is drawn at its baseline, which spares the
            // layout of the boxed form; anything else keeps the box's wrapping and clipping.
            if (!item.wrap && !item.text.contains(u'\n')) {
                const double width = f.width(item.text);
                // Within a device pixel of the edge, the glyphs' own measure decides.
                if (width <= r.width() - 1
                    || (width <= r.width() + 1
                        && f.metrics->horizontalAdvance(item.text) <= r.width())) {
                    const int h = item.align & Qt::AlignHorizontal_Mask;
                    const double x = h == Qt::AlignRight     ? r.right() - width
                                     : h == Qt::AlignHCenter ? r.x() + (r.width() - width) / 2
                                                             : r.x();
                    painter.drawText(QPointF(x, r.y() + (r.height() - f.height) / 2 + f.ascent),
                                     item.text);
                    break;
                }
            }
            painter.drawText(r, item.align | (item.wrap ? Qt::TextWordWrap : 0), item.text);
            break;
        }
        case ItemKind::Line: {
            QPen pen(item.color, qMax(1.0, item.lineWidth * k));
            painter.setPen(pen);
            lapizDeTexto.reset();
            const QRectF r = map(item.rect);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ItemKind::Box: {
            const QRectF r = map(item.rect);
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            if (item.lineWidth > 0) {
                painter.setPen(QPen(item.color, qMax(1.0, item.lineWidth * k)));
                lapizDeTexto.reset();
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r);
            }
            break;
        }
        case ItemKind::Picture: {
            const QRectF box = map(item.rect);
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
