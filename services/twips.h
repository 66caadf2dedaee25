#pragma once

#include <QtGlobal>

// Positions and sizes the family stores are in twips: 15 twips to the pixel.
namespace twips {

constexpr int PerPixel = 15;

constexpr int fromPixels(int pixels)
{
    return pixels * PerPixel;
}

inline int toPixels(double value)
{
    return qRound(value / PerPixel);
}

} // namespace twips
