#pragma once

#include "platform/ado/sqlite/sqliteopenfile.h"

namespace ado::sqlite {

// Database files opened ahead of the connections that will want them, each on a thread of its
// own: start-up starts its databases opening while its banner paints. A connection to one of
// those files takes the open handle instead of opening the file again.
class OpenAhead
{
public:
    // Starts opening `file` (a path as the connection string gives it), unless it already is.
    static void start(const QString &file);
    // The handle opened ahead for `file`, waited for; none when none was started or it did not
    // open (the connection then opens the file itself and reports why).
    static OpenedFile take(const QString &file);
    // How many files were opened ahead and not taken yet; how many were taken open.
    static int pending();
    static int taken();
};

} // namespace ado::sqlite
