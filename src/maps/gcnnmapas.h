#pragma once

#include "platform/ado/connection.h"

// The connection of the map windows to an outside address file, created on first use and
// kept for the whole run; it holds one file at a time.
ado::Connection &gCnnMapas();
