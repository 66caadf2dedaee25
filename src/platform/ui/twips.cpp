#include "platform/ui/twips.h"

#include <cmath>

namespace twips {

int toPixels(double twips)
{
    // The default rounding mode takes halves to the even neighbour.
    return int(std::nearbyint(twips / PerPixel));
}

QRect toPixels(const QRectF &twips)
{
    const int left = toPixels(twips.left());
    const int top = toPixels(twips.top());
    return QRect(left, top, toPixels(twips.left() + twips.width()) - left,
                 toPixels(twips.top() + twips.height()) - top);
}

QRect rect(double left, double top, double width, double height)
{
    return toPixels(QRectF(left, top, width, height));
}

} // namespace twips
