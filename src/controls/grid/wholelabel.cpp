#include "controls/grid/wholelabel.h"

bool WholeLabel::showsText() const
{
    return fontMetrics().horizontalAdvance(text()) <= contentsRect().width();
}

void WholeLabel::paintEvent(QPaintEvent *event)
{
    if (showsText())
        QLabel::paintEvent(event);
}
