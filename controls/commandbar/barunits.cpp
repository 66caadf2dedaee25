#include "controls/commandbar/barunits.h"

#include <algorithm>
#include <cmath>

namespace commandbar {

int roundHalfEven(double value)
{
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(value));
}

float PixelsToTwips(double pixels)
{
    return static_cast<float>(pixels * kTwipsPerPixel);
}

int TwipsToPixels(double twips)
{
    return roundHalfEven(twips / kTwipsPerPixel);
}

QRect pixelRect(const QRectF &twips)
{
    const int left = TwipsToPixels(twips.left());
    const int top = TwipsToPixels(twips.top());
    const int right = TwipsToPixels(twips.left() + twips.width());
    const int bottom = TwipsToPixels(twips.top() + twips.height());
    return QRect(left, top, right - left, bottom - top);
}

QSize shrinkToFit(const QSize &image, const QSize &box)
{
    int width = image.width();
    int height = image.height();
    if (width > box.width() || height > box.height()) {
        double ratio = double(box.width()) / width;
        if (height * ratio > box.height())
            ratio = double(box.height()) / height;
        width = roundHalfEven(width * ratio);
        height = roundHalfEven(height * ratio);
    }
    return QSize(std::max(width, 1), std::max(height, 1));
}

} // namespace commandbar
