#pragma once

#include "sharedwindows/dll_display.h"

// The banner service of the whole run, created on first use.
Dll_Display &gDisplay();
