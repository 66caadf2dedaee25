/*
 * Rounds lengths to whole pixels and scales pictures down with one common ratio for both sides.
 */
#include "controls/commandbar/barunits.h"

#include <algorithm>
#include <cmath>

namespace commandbar {

int roundHalfEven(double value)
{
    // The default rounding mode rounds halves to even.
    return static_cast<int>(std::nearbyint(value));
}

QSize shrinkToFit(const QSize &image, const QSize &box)
{
    int width = image.width();
    int height = image.height();
    if (width > box.width() || height > box.height()) {
        double ratio = double(box.width()) / width;
        // The width ratio is tried first and replaced if the height still overflows: 100 x 50 in a
        // 40 x 10 box goes from 0.4 to 0.2, giving 20 x 10.
        if (height * ratio > box.height())
            ratio = double(box.height()) / height;
        width = roundHalfEven(width * ratio);
        height = roundHalfEven(height * ratio);
    }
    // A very flat picture can round to 0: 1000 x 1 in 10 x 10 would lose its height.
    return QSize(std::max(width, 1), std::max(height, 1));
}

} // namespace commandbar
