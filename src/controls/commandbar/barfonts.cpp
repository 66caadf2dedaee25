/*
 * Registers the face substitutes before building the font, so that the requested family can
 * already resolve through them.
 */
#include "controls/commandbar/barfonts.h"

#include "platform/skin/fontsubstitutes.h"

namespace commandbar {

QFont barFont(const QString &family, double pointSize)
{
    skin::registerFontSubstitutes();
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

} // namespace commandbar
