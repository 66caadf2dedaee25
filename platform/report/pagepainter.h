#pragma once

#include "platform/report/page.h"

#include <QFont>
#include <QHash>

class QPainter;

namespace report {

// Draws laid-out pages on any painter (PDF, printer, screen, picture) at a given resolution.
class PagePainter
{
public:
    // `dotsPerMm`: device pixels per millimetre; `origin`: where the page's corner goes.
    void paint(QPainter &painter, const Page &page, double dotsPerMm, QPointF origin = {});

private:
    const QFont &font(const FontSpec &spec, double dotsPerMm);
    QHash<QString, QFont> m_fonts;
};

} // namespace report
