#pragma once

struct sqlite3;

namespace ado::sqlite {

// The indexes the program declares (ado::declareIndex) that a file lacks, added when it is
// opened. Best effort: an index only makes statements faster, so a file that cannot take one
// now (a writer of another process holds it, the disk is full, a read-only file, an I/O error)
// stays as it is, the open goes on, and the next open tries again. What a failed build wrote
// to the file's log is given back at once. The wait for another
// process is short; an index over a large table is announced (ado::noticeIndexBuild).
class DeclaredIndexes
{
public:
    static void upgrade(sqlite3 *db, int busyWait);
};

} // namespace ado::sqlite
