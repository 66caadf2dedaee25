#include "platform/ado/sqlite/sqlitecreate.h"

#include "platform/ado/exception.h"
#include "platform/ado/sqlite/sqlitedriver.h"
#include "platform/ado/sqlite/functions/sqlitelengthchecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace ado::sqlite {

QStringList scriptsIn(const QString &folder)
{
    QStringList scripts;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        scripts.append(dir.absoluteFilePath(name));
    return scripts;
}

void createDatabase(const QString &file, const QStringList &scripts)
{
    const auto failure = [&](const QString &what) {
        QFile::remove(file);
        return Exception(errc::Fail, what, QStringLiteral("SQLite"));
    };
    if (QFileInfo::exists(file))
        throw Exception(errc::Fail, QStringLiteral("%1 exists already.").arg(file));
    sqlite3 *db = nullptr;
    const QByteArray path = file.toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        throw failure(QStringLiteral("Cannot create %1: %2").arg(file, message));
    }
    SqliteDriver::prepareConnection(db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; BEGIN", nullptr, nullptr, nullptr);
    for (const QString &script : scripts) {
        QFile in(script);
        if (!in.open(QIODevice::ReadOnly)) {
            sqlite3_close_v2(db);
            throw failure(QStringLiteral("Cannot read %1").arg(script));
        }
        const QByteArray sql = in.readAll();
        char *error = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error);
            sqlite3_free(error);
            sqlite3_close_v2(db);
            throw failure(QStringLiteral("%1: %2").arg(QFileInfo(script).fileName(), message));
        }
    }
    QString checkError;
    if (!addLengthChecks(db, &checkError)) {
        sqlite3_close_v2(db);
        throw failure(QStringLiteral("Cannot add the length checks: %1").arg(checkError));
    }
    const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw failure(QStringLiteral("Cannot write %1").arg(file));
}

} // namespace ado::sqlite
