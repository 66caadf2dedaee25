#pragma once

#include "platform/http/http.h"

// The time-outs of the product-info requests, in whole seconds in the settings
// "WS_PRODUCTINFO_CONNECT_TIMEOUT" (default 10) and "WS_PRODUCTINFO_TIMEOUT" (default 30, the
// whole request). An empty, unreadable or non-positive value keeps the default.
http::Options productInfoTimeouts();
