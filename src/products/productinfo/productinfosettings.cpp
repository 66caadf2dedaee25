#include "products/productinfo/productinfosettings.h"

#include "settings/config.h"

namespace {

// A positive whole number of the setting, at most `maximum`; `fallback` otherwise.
qint64 positiveSetting(const QString &key, qint64 maximum, qint64 fallback)
{
    bool ok = false;
    const qint64 value = Cfg(key).trimmed().toLongLong(&ok);
    return ok && value > 0 ? qMin(value, maximum) : fallback;
}

int secondsSetting(const QString &key, int defaultMs)
{
    // A day at most, so that the milliseconds stay in range.
    return int(positiveSetting(key, 86400, defaultMs / 1000) * 1000);
}

} // namespace

http::Options productInfoOptions()
{
    http::Options options;
    options.connectTimeoutMs
        = secondsSetting(QStringLiteral("WS_PRODUCTINFO_CONNECT_TIMEOUT"), options.connectTimeoutMs);
    options.totalTimeoutMs
        = secondsSetting(QStringLiteral("WS_PRODUCTINFO_TIMEOUT"), options.totalTimeoutMs);
    constexpr qint64 mib = 1024 * 1024;
    options.maxBodyBytes = positiveSetting(QStringLiteral("WS_PRODUCTINFO_MAX_MB"), 1024,
                                           options.maxBodyBytes / mib) * mib;
    return options;
}
