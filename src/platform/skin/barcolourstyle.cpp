/*
 * Turns a skin style number into a bar colour style; 1 and negative numbers take the default, 2.
 */
#include "platform/skin/barcolourstyle.h"

namespace skin {

int barColourStyle(int skinStyle)
{
    switch (skinStyle) {
    case 0:
        return 1;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 5;
    default:
        return 2;
    }
}

} // namespace skin
