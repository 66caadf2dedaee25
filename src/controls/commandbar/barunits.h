#pragma once

#include "platform/ui/twips.h"

#include <QSize>

// Lengths of the command bar are twips (platform/ui/twips.h).
namespace commandbar {

// Nearest whole number, halves to the even neighbour (the family's integer conversion).
int roundHalfEven(double value);

inline float PixelsToTwips(double pixels)
{
    return float(pixels * twips::PerPixel);
}
// The screen always reports its twips per pixel here, so never the 0 of an absent screen.
inline int TwipsToPixels(double value)
{
    return twips::toPixels(value);
}

// `image` made smaller, keeping its proportions, until it fits `box`; never enlarged and never
// below 1 x 1.
QSize shrinkToFit(const QSize &image, const QSize &box);

} // namespace commandbar
