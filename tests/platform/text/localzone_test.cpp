/*
 * Checks that fijaZonaHorariaLocal names the system zone file in TZ when TZ is unset, without
 * shifting local times, and leaves a TZ that is already set alone.
 */
#include "platform/text/localzone.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <cstdlib>

namespace {

// Restores TZ as the test found it.
class SavedZone
{
public:
    // An unset TZ and an empty one are different states, so had records which it was. The value is
    // copied because later setenv calls may invalidate what getenv returned.
    SavedZone()
        : had(std::getenv("TZ") != nullptr), value(had ? std::getenv("TZ") : "")
    {}
    ~SavedZone()
    {
        if (had)
            setenv("TZ", value.constData(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had;
    QByteArray value;
};

// Takes a date in each half of the year, so a wrong daylight saving rule would change the sum too.
qint64 winterAndSummer()
{
    return QDateTime(QDate(2024, 1, 15), QTime(10, 30)).toSecsSinceEpoch()
        + QDateTime(QDate(2024, 7, 15), QTime(10, 30)).toSecsSinceEpoch();
}

} // namespace

TEST(LocalZone, NamesTheSystemZoneWithoutChangingLocalTimes)
{
    if (!QFile::exists(QStringLiteral("/etc/localtime")))
        GTEST_SKIP() << "no /etc/localtime";
    SavedZone saved;
    unsetenv("TZ");
    tzset();
    const qint64 before = winterAndSummer();
    text::fijaZonaHorariaLocal();
    EXPECT_STREQ(std::getenv("TZ"), ":/etc/localtime");
    EXPECT_EQ(winterAndSummer(), before);
}

TEST(LocalZone, KeepsAZoneTheUserSet)
{
    SavedZone saved;
    // An empty TZ also counts as set and must not be replaced.
    for (const char *zone : {"America/Argentina/Cordoba", ""}) {
        setenv("TZ", zone, 1);
        text::fijaZonaHorariaLocal();
        EXPECT_STREQ(std::getenv("TZ"), zone);
    }
}
