#include "platform/text/localzone.h"

#include <QFile>

#include <cstdlib>
#include <ctime>

namespace text {

void fijaZonaHorariaLocal()
{
    // A zone the user set, even an empty one (UTC), stays.
    if (std::getenv("TZ"))
        return;
    // Qt takes ":/etc/localtime" for the system zone as well.
    if (!QFile::exists(QStringLiteral("/etc/localtime")))
        return;
    setenv("TZ", ":/etc/localtime", 1);
    tzset();
}

} // namespace text
