#include "platform/ado/sqlite/sqliteopenfile.h"

#include "platform/ado/sqlite/functions/sqlitecollation.h"
#include "platform/ado/sqlite/functions/sqlitefunctions.h"
#include "platform/ado/sqlite/sqliteindexes.h"
#include "platform/ado/sqlite/functions/sqlitelengthchecks.h"
#include "platform/ado/sqlite/functions/sqlitelike.h"
#include "platform/ado/sqlite/functions/sqlitelikeany.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

namespace ado::sqlite {

namespace {

constexpr qsizetype journalSuffix = 8;   // "-journal"; "-wal" and "-shm" are shorter
constexpr qsizetype maxPath = 512;
constexpr qsizetype maxName = 255;

// Whether this process may write to `path`, judged by its effective user as the open was.
bool writable(const QString &path)
{
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// Why a database file did not open, in words that point at what to fix. The engine writes
// its journal beside the file, so a read-only folder fails every open.
QString openFailure(const QString &file, sqlite3 *db, int rc)
{
    const QFileInfo info(file);
    if (file.isEmpty())
        return QStringLiteral("no database file named");
    if (!info.isFile())
        return QStringLiteral("file not found: %1").arg(info.absoluteFilePath());
    const int primary = rc & 0xFF;
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_IOERR
        || primary == SQLITE_PERM) {
        if (!writable(info.absolutePath()))
            return QStringLiteral("the folder %1 is read-only, and the database needs to "
                                  "write there").arg(info.absolutePath());
        if (!writable(info.absoluteFilePath()))
            return QStringLiteral("the file %1 is read-only").arg(info.absoluteFilePath());
    }
    if (primary == SQLITE_CANTOPEN) {
        // The engine opens files beside the database named after it with up to 8 bytes added
        // ("-journal"), and takes paths of at most 512 bytes; the system takes names of 255.
        const qsizetype ruta = QFile::encodeName(info.absoluteFilePath()).size();
        const qsizetype nombre = QFile::encodeName(info.fileName()).size();
        if (ruta + journalSuffix > maxPath)
            return QStringLiteral("the path %1 is %2 bytes long, and the engine opens no path "
                                  "longer than %3 bytes with the up to %4 bytes it adds for its "
                                  "journal").arg(info.absoluteFilePath()).arg(ruta)
                .arg(maxPath).arg(journalSuffix);
        if (nombre + journalSuffix > maxName)
            return QStringLiteral("the file name %1 is %2 bytes long, and the engine needs to "
                                  "add up to %3 bytes to it for its journal within the %4 bytes "
                                  "a name may have").arg(info.fileName()).arg(nombre)
                .arg(journalSuffix).arg(maxName);
    }
    if (primary == SQLITE_NOTADB)
        return QStringLiteral("%1 is not a database").arg(info.absoluteFilePath());
    return db ? QString::fromUtf8(sqlite3_errmsg(db))
              : QStringLiteral("cannot open %1").arg(info.absoluteFilePath());
}

} // namespace

void prepareHandle(sqlite3 *db)
{
    sqlite3_extended_result_codes(db, 1);
    registerCollation(db);
    registerLike(db);
    registerLikeAny(db);
    registerFunctions(db);
    registerProgramFunctions(db);
    registerLengthCheck(db);
}

OpenedFile openDatabaseFile(const QString &file, int busyWait)
{
    sqlite3 *db = nullptr;
    const QByteArray path = file.toUtf8();
    int rc = SQLITE_CANTOPEN;
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    }
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyWait);
        // Turning a file to WAL takes its write lock, and SQLite does not wait for it there (the
        // statement holds a read lock by then): a writer of another process is waited for here,
        // as every later operation waits.
        QElapsedTimer waited;
        waited.start();
        while ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr))
                   == SQLITE_BUSY
               && waited.elapsed() < busyWait)
            sqlite3_sleep(20);
    }
    if (rc == SQLITE_OK) {
        // A file that is no database fails here, not at the first statement. Reads go through
        // a memory map: a query that walks a whole table (a count, a search) then neither
        // copies every page into the cache nor asks the kernel for each.
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; "
                              "PRAGMA foreign_keys=ON; PRAGMA mmap_size=268435456;",
                          nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        prepareHandle(db);
        // A file made before the program's indexes gets them here; they need the collation.
        DeclaredIndexes::upgrade(db, busyWait);
    }
    OpenedFile opened;
    if (rc != SQLITE_OK) {
        opened.reason = openFailure(file, db, rc);
        sqlite3_close_v2(db);
        return opened;
    }
    opened.db = db;
    return opened;
}

} // namespace ado::sqlite
