#pragma once

#include "windows/dll_display.h"

// The banner service of the whole run, created on first use.
Dll_Display &gDisplay();
