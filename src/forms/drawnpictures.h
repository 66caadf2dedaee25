#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStyle>

// Pictures drawn in code, for the style's pictures that windows show at start-up.
namespace drawnpictures {

// Whether `picture` is one of those drawn here.
bool drawn(QStyle::StandardPixmap picture);

// `picture` drawn in a square of `side` pixels; a null pixmap for one not drawn here.
QPixmap pixmap(QStyle::StandardPixmap picture, int side);

// `picture` at the sizes a toolbar or a button asks for; a null icon for one not drawn here.
QIcon icon(QStyle::StandardPixmap picture);

} // namespace drawnpictures
