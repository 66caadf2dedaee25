// Indexes the program declares, added to a file that lacks them when it is opened, as best the
// file allows at that moment.
#include "platform/ado/connection.h"
#include "platform/ado/indexregistry.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlitedriver.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/testfiles.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFileInfo>

#include <atomic>

using namespace ado;

namespace {

// The default file system of SQLite with every write failing while `failing` is set: a disk
// without room (or one that fails) as the engine meets it.
struct FailingWrites
{
    static inline std::atomic<int> failing{0};
    static inline sqlite3_vfs *real = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};
    static inline const sqlite3_io_methods *realMethods = nullptr;

    struct File
    {
        sqlite3_file base;
        sqlite3_file *real;
    };

    static sqlite3_file *inner(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

    static int open(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *out)
    {
        auto *file = reinterpret_cast<File *>(f);
        file->real = reinterpret_cast<sqlite3_file *>(reinterpret_cast<char *>(f) + sizeof(File));
        const int rc = real->xOpen(real, name, file->real, flags, out);
        if (rc != SQLITE_OK || !file->real->pMethods) {
            file->base.pMethods = nullptr;
            return rc;
        }
        if (!realMethods) {
            realMethods = file->real->pMethods;
            methods = *realMethods;
            methods.xClose = [](sqlite3_file *f) { return inner(f)->pMethods->xClose(inner(f)); };
            methods.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
                return inner(f)->pMethods->xRead(inner(f), b, n, o);
            };
            methods.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
                if (failing.load())
                    return SQLITE_FULL;
                return inner(f)->pMethods->xWrite(inner(f), b, n, o);
            };
            methods.xTruncate = [](sqlite3_file *f, sqlite3_int64 n) {
                return inner(f)->pMethods->xTruncate(inner(f), n);
            };
            methods.xSync = [](sqlite3_file *f, int x) { return inner(f)->pMethods->xSync(inner(f), x); };
            methods.xFileSize = [](sqlite3_file *f, sqlite3_int64 *n) {
                return inner(f)->pMethods->xFileSize(inner(f), n);
            };
            methods.xLock = [](sqlite3_file *f, int x) { return inner(f)->pMethods->xLock(inner(f), x); };
            methods.xUnlock = [](sqlite3_file *f, int x) {
                return inner(f)->pMethods->xUnlock(inner(f), x);
            };
            methods.xCheckReservedLock = [](sqlite3_file *f, int *x) {
                return inner(f)->pMethods->xCheckReservedLock(inner(f), x);
            };
            methods.xFileControl = [](sqlite3_file *f, int op, void *a) {
                return inner(f)->pMethods->xFileControl(inner(f), op, a);
            };
            methods.xSectorSize = [](sqlite3_file *f) {
                return inner(f)->pMethods->xSectorSize(inner(f));
            };
            methods.xDeviceCharacteristics = [](sqlite3_file *f) {
                return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
            };
            methods.xShmMap = [](sqlite3_file *f, int p, int s, int e, void volatile **m) {
                return inner(f)->pMethods->xShmMap(inner(f), p, s, e, m);
            };
            methods.xShmLock = [](sqlite3_file *f, int o, int n, int fl) {
                return inner(f)->pMethods->xShmLock(inner(f), o, n, fl);
            };
            methods.xShmBarrier = [](sqlite3_file *f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
            methods.xShmUnmap = [](sqlite3_file *f, int d) {
                return inner(f)->pMethods->xShmUnmap(inner(f), d);
            };
            methods.xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) {
                return inner(f)->pMethods->xFetch(inner(f), o, n, p);
            };
            methods.xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) {
                return inner(f)->pMethods->xUnfetch(inner(f), o, p);
            };
        }
        file->base.pMethods = &methods;
        return rc;
    }

    // Made the default: every connection opened from now on goes through it.
    static void install()
    {
        if (real)
            return;
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "kq_failing_writes";
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.xOpen = open;
        sqlite3_vfs_register(&vfs, 1);
    }
};

bool hasIndex(const QString &file, const char *name)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?1",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    sqlite3_step(stmt);
    const bool found = sqlite3_column_int(stmt, 0) == 1;
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return found;
}

// A file made before the index: a table of its own, with rows.
class DeclaredIndexes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.connection().close();
        db.exec(QStringLiteral("CREATE TABLE T_ANTIGUA (Id INTEGER PRIMARY KEY, Nombre VARCHAR(50) "
                               "COLLATE CI_AS); INSERT INTO T_ANTIGUA VALUES (1, 'Ana'), (2, 'bea')"));
        declareIndex({QStringLiteral("T_ANTIGUA"), QStringLiteral("IX_T_ANTIGUA_Nombre"),
                      QStringLiteral("CREATE INDEX IX_T_ANTIGUA_Nombre ON T_ANTIGUA "
                                     "(Nombre COLLATE CI_AS)")});
    }

    // Opens the file through the engine and reads the table.
    int openAndCount()
    {
        Connection c;
        c.open(db.connectionString());
        const int rows = c.execute(QStringLiteral("SELECT COUNT(*) FROM T_ANTIGUA"))
                             .field(0).value().toInt();
        c.close();
        return rows;
    }

    TestDatabase db;
};

} // namespace

TEST_F(DeclaredIndexes, AddedWhenTheFileIsOpened)
{
    ASSERT_FALSE(hasIndex(db.path(), "IX_T_ANTIGUA_Nombre"));
    EXPECT_EQ(openAndCount(), 2);
    EXPECT_TRUE(hasIndex(db.path(), "IX_T_ANTIGUA_Nombre"));
}

// Another process writing: the open does not wait for it, and the next open adds the index.
TEST_F(DeclaredIndexes, AWriterHoldingTheFileLeavesThemForTheNextOpen)
{
    sqlite3 *writer = nullptr;
    sqlite3_open_v2(db.path().toUtf8().constData(), &writer, SQLITE_OPEN_READWRITE, nullptr);
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; "
                                   "INSERT INTO T_ANTIGUA VALUES (3, 'Cid')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(openAndCount(), 2);
    EXPECT_LT(took.elapsed(), 3000);
    EXPECT_FALSE(hasIndex(db.path(), "IX_T_ANTIGUA_Nombre"));
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(writer);
    EXPECT_EQ(openAndCount(), 3);
    EXPECT_TRUE(hasIndex(db.path(), "IX_T_ANTIGUA_Nombre"));
}

// A disk without room for the index: the file stays as it was and opens.
TEST_F(DeclaredIndexes, AFullDiskLeavesTheFileAsItWas)
{
    FailingWrites::install();
    FailingWrites::failing = 1;
    const int rows = openAndCount();
    FailingWrites::failing = 0;
    EXPECT_EQ(rows, 2);
    EXPECT_FALSE(hasIndex(db.path(), "IX_T_ANTIGUA_Nombre"));
    EXPECT_EQ(openAndCount(), 2);
    EXPECT_TRUE(hasIndex(db.path(), "IX_T_ANTIGUA_Nombre"));
}

// Connections opened while one lives keep their temporary files in memory, as a temporary
// folder on another disk would: the database's own files are the ones that meet a full disk.
class TemporaryFilesElsewhere
{
public:
    TemporaryFilesElsewhere() { sqlite3_auto_extension(entry()); }
    ~TemporaryFilesElsewhere() { sqlite3_cancel_auto_extension(entry()); }

private:
    static int inMemory(sqlite3 *db, const char **, const void *)
    {
        sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
        return SQLITE_OK;
    }
    static void (*entry())() { return reinterpret_cast<void (*)()>(inMemory); }
};

// A disk that fills while the index is built, the file staying open afterwards (a shared file
// is open all day): the pages the build wrote before it failed do not keep the room in the
// file's log. The disk is a limit on the size of the files this process writes.
TEST_F(DeclaredIndexes, AFailedBuildGivesTheRoomBack)
{
    TemporaryFilesElsewhere temporaryFiles;
    sqlite3 *raw = nullptr;
    sqlite3_open_v2(db.path().toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    ASSERT_EQ(sqlite3_exec(raw,
                           "WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < 40000) INSERT INTO T_ANTIGUA SELECT i, printf('Contacto %08d "
                           "de la lista', i * 7919 % 40000) FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(raw);
    const QString log = db.path() + QStringLiteral("-wal");
    ASSERT_FALSE(QFileInfo::exists(log));

    Connection c;
    {
        FileSizeLimit full(256 * 1024);
        c.open(db.connectionString());
    }
    EXPECT_FALSE(hasIndex(db.path(), "IX_T_ANTIGUA_Nombre"));
    EXPECT_EQ(QFileInfo(log).size(), 0);
    EXPECT_EQ(c.execute(QStringLiteral("SELECT COUNT(*) FROM T_ANTIGUA")).field(0).value().toInt(),
              40000);
    c.close();
    // With room again, the next open builds it.
    EXPECT_EQ(openAndCount(), 40000);
    EXPECT_TRUE(hasIndex(db.path(), "IX_T_ANTIGUA_Nombre"));
}
