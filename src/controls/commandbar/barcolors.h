#pragma once

#include <QColor>
#include <QtGlobal>

// Colours of the command bar are 32-bit values with red in the low byte, then green, then blue.
namespace commandbar {

using Colour = qint32;

constexpr Colour rgb(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}

QColor toQColor(Colour colour);

// Each channel moved by `delta` and kept within 0..255.
Colour ShadeColor(Colour colour, int delta);

// n when it lies in 1..5, else 2.
int ClampStyle(int n);

struct StyleColours
{
    Colour normal;
    Colour active;
    Colour bar;
};

// The colours of a style; any number outside 1..5 gives those of style 2.
StyleColours styleColours(int style);
// The dark look, which is not a numbered style.
StyleColours darkColours();

} // namespace commandbar
