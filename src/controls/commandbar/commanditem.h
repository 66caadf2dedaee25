#pragma once

#include "controls/commandbar/barcolors.h"

#include <QImage>
#include <QString>

// One item of the command bar as the bar stores it. A default-constructed item is the reset
// state of an empty slot.
struct CommandItem
{
    QString key;       // trimmed, in the letter case the host passed; compared upper-cased
    QString caption;   // as passed; the text a mouse click hands over
    QString tooltip;
    QString iconFile;  // full paths, or empty when the file does not exist
    QString hoverFile;
    QString disabledFile;
    bool visible = false;
    bool enabled = true;
    int badge = 0;     // never negative
    bool attention = false;
    commandbar::Colour attentionColour = commandbar::rgb(220, 64, 64);
    bool checkable = false;
    bool checked = false;
    QImage picture;    // a loaded picture that is not drawn from a PNG file
    bool hasIcon = false;
};
