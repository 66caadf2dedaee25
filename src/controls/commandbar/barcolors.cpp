/*
 * Converts packed colours for Qt, lightens or darkens them, and supplies the fixed palettes of the
 * bar. Everything is computed from the arguments, with no shared state.
 */
#include "controls/commandbar/barcolors.h"

#include <algorithm>

namespace commandbar {

namespace {
int channel(Colour colour, int shift)
{
    // The mask also drops the sign bits that a right shift of a negative value brings in.
    return (colour >> shift) & 0xFF;
}
} // namespace

QColor toQColor(Colour colour)
{
    return QColor(channel(colour, 0), channel(colour, 8), channel(colour, 16));
}

Colour ShadeColor(Colour colour, int delta)
{
    const auto shade = [&](int shift) {
        // rgb() does not mask its arguments, so an unclamped 300 would spill into the neighbouring
        // channel.
        return std::clamp(channel(colour, shift) + delta, 0, 255);
    };
    return rgb(shade(0), shade(8), shade(16));
}

int ClampStyle(int n)
{
    return n >= 1 && n <= 5 ? n : 2;
}

StyleColours styleColours(int style)
{
    switch (ClampStyle(style)) {
    case 1:
        return {rgb(96, 138, 204), rgb(20, 78, 170), rgb(170, 205, 245)};
    case 3:
        return {rgb(160, 155, 135), rgb(130, 125, 105), rgb(70, 70, 70)};
    case 4:
        return {rgb(135, 133, 150), rgb(105, 103, 125), rgb(35, 75, 150)};
    case 5:
        return {rgb(122, 122, 122), rgb(88, 88, 88), rgb(212, 212, 212)};
    // Style 2 lands here, and with it every number that ClampStyle replaced.
    default:
        return {rgb(42, 42, 42), rgb(59, 59, 59), rgb(204, 204, 204)};
    }
}

StyleColours darkColours()
{
    return {rgb(52, 52, 52), rgb(74, 74, 74), rgb(255, 255, 255)};
}

} // namespace commandbar
