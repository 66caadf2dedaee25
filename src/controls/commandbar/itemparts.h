#pragma once

#include "controls/commandbar/barcolors.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

// Where and how one item of the command bar is drawn: its item box with the icon surface laid
// over it, the caption under it, the badge at its top right and the (always hidden) bar at its
// left. Rectangles are twips in the bar's client area; the icon rectangle is pixels inside the
// box. The layout fills this in, the paint event only draws it.
struct ItemParts
{
    bool boxShown = false;
    bool usable = false;           // box, icon surface and badge react to the mouse
    QRectF box;
    commandbar::Colour background = 0;
    QString tooltip;

    bool iconShown = false;        // the icon surface: the item has a loaded icon
    QImage icon;                   // scaled for drawing; null when nothing is drawn
    QRect iconRect;

    bool captionShown = false;
    QRectF caption;
    QString captionText;
    QFont captionFont;
    commandbar::Colour captionColour = 0;

    bool badgeShown = false;
    QRectF badge;
    QString badgeText;
    QFont badgeFont;
    commandbar::Colour badgeBack = 0;
    commandbar::Colour badgeTextColour = 0;

    bool barShown = false;
    QRectF bar;
    commandbar::Colour barColour = 0;

    bool checkShown = false;       // the check box of a checkable item
    bool checked = false;
    bool dotShown = false;         // the attention dot of an item with attention and no count
    commandbar::Colour dotColour = 0;
    commandbar::Colour markBack = 0;
};
