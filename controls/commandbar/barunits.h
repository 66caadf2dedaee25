#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>

// Lengths of the command bar are twips; the screen has 15 twips to the pixel.
namespace commandbar {

constexpr int kTwipsPerPixel = 15;

// Nearest whole number, halves to the even neighbour (the family's integer conversion).
int roundHalfEven(double value);

float PixelsToTwips(double pixels);
// Rounded half-even; never 0 twips per pixel here, so never the 0 of an absent screen.
int TwipsToPixels(double twips);

// A rectangle in twips as the screen shows it, its edges on whole pixels.
QRect pixelRect(const QRectF &twips);

// `image` made smaller, keeping its proportions, until it fits `box`; never enlarged and never
// below 1 x 1.
QSize shrinkToFit(const QSize &image, const QSize &box);

} // namespace commandbar
