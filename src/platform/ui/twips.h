#pragma once

#include <QRect>
#include <QRectF>

// Positions and sizes of the Windows forms and of what the family stores are in twips: 15 twips
// to the pixel, as on the screens the family's layouts were made for.
namespace twips {

constexpr int PerPixel = 15;

constexpr int fromPixels(int pixels)
{
    return pixels * PerPixel;
}

// The nearest whole pixel, halves to the even one (the language's integer conversion).
int toPixels(double twips);

// A rectangle given in twips with its edges on whole pixels, so that controls laid side by side
// keep touching.
QRect toPixels(const QRectF &twips);
QRect rect(double left, double top, double width, double height);

} // namespace twips
