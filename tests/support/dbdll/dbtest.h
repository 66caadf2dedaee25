#pragma once

// For tests linked with the database object (base); the rest of testsupport_db needs only the
// platform.
#include "platform/ado/recordset.h"
#include "settings/config.h"
#include "settings/globals.h"
#include "settings/snapshot.h"
#include "database/db_dll.h"
#include "tests/support/db/faultinjection.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/programfolder.h"
#include "tests/support/scopedenv.h"
#include "tests/support/scripteddialogs.h"
#include "database/db_dll_seam.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Puts a database object back to its closed, empty state.
inline void resetDbObject(DB_Dll &d)
{
    if (d.gCnn.state() == ado::adStateOpen)
        d.gCnn.close();
    d.gCnn.errors().clear();
    d.gOpenFlag = false;
    d.gEsAdmin = false;
    d.olvidaConexion();
}

// The main database object opened on a fresh test database (server SRV01, database EMPRESA),
// through an engine that breaks on demand; the configuration table named as the start-up names
// it, and TEMP (where KQERR.LOG goes) a folder of the test's own. The shared object is put back
// to its empty state afterwards.
class DbTest : public ::testing::Test
{
protected:
    DbTest()
        : temp("TEMP", tempDir.path().toLocal8Bit())
        , db(gDB_Dll())
    {
        resetDbObject(db);
        gTablaConfiguracion = QStringLiteral("ta_configuracion");
        db.setServidor(QStringLiteral("SRV01"));
        db.setDBName(QStringLiteral("EMPRESA"));
        db.setLogErr(folder.filePath(QStringLiteral("dbdll.log")));
        db.OpenServerADODB(false, 3, tdb.connectionString(), false, false);
        setEsperaReconexion([](int) {});
    }
    ~DbTest() override
    {
        setEsperaReconexion(nullptr);
        resetDbObject(db);
        gTablaConfiguracion.clear();
        gConfidencialidad = false;
    }

    // The database object's own error log.
    QByteArray log() const { return readFile(db.gLogErr()); }
    // KQERR.LOG of the central error handler.
    QByteArray errorLog() const { return readFile(tempDir.filePath(QStringLiteral("KQERR.LOG"))); }

    // The last statement the server received.
    QString lastSql() const { return faults.executed().value(faults.executions() - 1); }

    // The first column of the first row of a query on the test database, Null when none.
    QVariant scalar(const QString &sql)
    {
        ado::Recordset rs;
        rs.open(sql, tdb.connection());
        return rs.eof() ? QVariant() : rs.field(0).value();
    }
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"))
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                      + QStringLiteral(" WHERE ") + where)
            .toInt();
    }

    QTemporaryDir tempDir;
    ScopedEnv temp;
    TempProgramFolder folder;
    FaultInjection faults;
    TestDatabase tdb;
    DB_Dll &db;

private:
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
