/*
 * Reads the product-info time-outs from the settings, falling back on the defaults of
 * http::Options.
 */
#include "products/services/productinfosettings.h"

#include "services/config.h"

namespace {

// The setting is in seconds, the default and the result in milliseconds: "15" gives 15000, while
// "0" or "abc" returns defaultMs untouched.
int secondsSetting(const QString &key, int defaultMs)
{
    bool ok = false;
    const int seconds = Cfg(key).trimmed().toInt(&ok);
    // A day at most, so that the milliseconds stay in range.
    return ok && seconds > 0 ? qMin(seconds, 86400) * 1000 : defaultMs;
}

} // namespace

http::Options productInfoTimeouts()
{
    http::Options options;
    options.connectTimeoutMs
        = secondsSetting(QStringLiteral("WS_PRODUCTINFO_CONNECT_TIMEOUT"), options.connectTimeoutMs);
    options.totalTimeoutMs
        = secondsSetting(QStringLiteral("WS_PRODUCTINFO_TIMEOUT"), options.totalTimeoutMs);
    return options;
}
