#include "sharedwindows/gdisplay.h"

Dll_Display &gDisplay()
{
    // Never destroyed: the banner window it may hold must not outlive the application object.
    static Dll_Display *const instance = new Dll_Display;
    return *instance;
}
