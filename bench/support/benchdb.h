#pragma once

// The database side the benchmark programs share: a fresh file made from schema/, bulk rows
// written straight through SQLite, the main database opened on the file, and a statement timed
// bare through the database layer (the peer most figures are measured against).

#include "bench/support/timing.h"
#include "database/databases.h"
#include "database/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/functions/sqlitecollation.h"
#include "platform/ado/sqlite/sqlitecreate.h"
#include "platform/ado/sqlite/functions/sqlitelengthchecks.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace bench {

// A database made from schema/ in `dir`; its file.
inline QString schemaDatabase(const QTemporaryDir &dir)
{
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    ado::sqlite::createDatabase(file, ado::sqlite::scriptsIn(QStringLiteral(KQ_SCHEMA_DIR)));
    return file;
}

// The connection text of the embedded engine on `file`.
inline QString connectionText(const QString &file)
{
    return QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=") + file
        + QStringLiteral(";UId=b;Pwd=b;");
}

// Opens the main database on `file`; false, with a line on standard error, when it fails.
inline bool openMainDatabase(const QString &file)
{
    DB_Dll &db = gDB_Dll();
    db.OpenServerADODB(false, 3, connectionText(file), false, false);
    if (!db.gOpenFlag)
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
    return db.gOpenFlag;
}

inline void bindText(sqlite3_stmt *statement, int column, const QByteArray &text)
{
    sqlite3_bind_text(statement, column, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Writes rows 1 to `rows` with one prepared statement, `bind` giving each row's values, in one
// transaction on a raw connection to `file`. `setup` runs first (a table of the benchmark's
// own). The connection knows the engine's collation and length check, which schema/ names.
inline void insertRows(const QString &file, const char *setup, const char *insert, int rows,
                       const std::function<void(sqlite3_stmt *, int)> &bind)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    ado::sqlite::registerCollation(db);
    ado::sqlite::registerLengthCheck(db);
    if (setup)
        sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, insert, -1, &statement, nullptr);
    for (int i = 1; i <= rows; ++i) {
        bind(statement, i);
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// `rows` contacts in MA_VINCULARI, their names in an order of their own so that the name order
// is not the key order.
inline void fillContacts(const QString &file, int rows)
{
    insertRows(file, nullptr,
               "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Domicilio, Localidad, "
               "Telefono, email) VALUES (?, ?, ?, ?, ?, ?)",
               rows, [rows](sqlite3_stmt *insert, int i) {
                   sqlite3_bind_int(insert, 1, i);
                   bindText(insert, 2, "Contacto " + QByteArray::number((i * 7919) % rows));
                   bindText(insert, 3, "Calle " + QByteArray::number(i));
                   bindText(insert, 4, "Córdoba");
                   bindText(insert, 5, "351-" + QByteArray::number(i));
                   bindText(insert, 6, "c" + QByteArray::number(i) + "@ejemplo.com.ar");
               });
}

// Opens `sql` read-only on the main connection and reads its rows: the first field of each,
// or every field with `everyField`. Milliseconds.
inline double bareQueryMs(const QString &sql, bool everyField = false)
{
    QElapsedTimer timer;
    timer.start();
    ado::Recordset rs;
    rs.open(sql, gDB_Dll().gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
    const int fields = everyField ? rs.fieldCount() : 1;
    for (; !rs.eof(); rs.moveNext()) {
        for (int i = 0; i < fields; ++i)
            rs.field(i).value();
    }
    return msSince(timer);
}

} // namespace bench
