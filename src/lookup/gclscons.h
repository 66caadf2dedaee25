#pragma once

#include "lookup/lib_clscons3.h"

// The lookup service of the whole run, created on first use.
Lib_ClsCons3 &gClsCons();
