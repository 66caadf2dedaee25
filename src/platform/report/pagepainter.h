#pragma once

#include "platform/report/page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <map>
#include <memory>
#include <tuple>

class QPainter;

namespace report {

// Draws laid-out pages on any painter (PDF, printer, screen, picture) at a given resolution.
class PagePainter
{
public:
    // `dotsPerMm`: device pixels per millimetre; `origin`: where the page's corner goes.
    void paint(QPainter &painter, const Page &page, double dotsPerMm, QPointF origin = {});

private:
    struct Font
    {
        QFont font;
        double ascent = 0;
        double height = 0;
        std::unique_ptr<QFontMetricsF> metrics;
        QRawFont raw; // on a PDF page only: widths of plain text without shaping it twice
        double width(const QString &text) const;
    };
    Font &font(const FontSpec &plan, double dotsPerMm, QPaintDevice *device);
    // Family, size, bold, italic, resolution, device: looked up for every text drawn, so the
    // key is built without allocating.
    using FontKey = std::tuple<QString, double, bool, bool, double, const QPaintDevice *>;
    std::map<FontKey, Font> m_fonts;
};

} // namespace report
