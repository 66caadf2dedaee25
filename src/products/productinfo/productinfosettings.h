#pragma once

#include "platform/http/http.h"

// The options of the product-service requests: time-outs in whole seconds in the settings
// "WS_PRODUCTINFO_CONNECT_TIMEOUT" (default 10) and "WS_PRODUCTINFO_TIMEOUT" (default 30, the
// whole request), and the longest answer held in memory in whole MiB in
// "WS_PRODUCTINFO_MAX_MB" (default 32, far above any product answer). An empty, unreadable or
// non-positive value keeps the default.
http::Options productInfoOptions();
