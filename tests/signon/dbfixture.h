#pragma once

#include "services/globals.h"
#include "services/snapshot.h"
#include "signon/db_dll.h"
#include "tests/support/db/faultinjection.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/programfolder.h"
#include "tests/support/scripteddialogs.h"

#include <QFile>

#include <gtest/gtest.h>

// The main database object opened on a fresh test database, through an engine that breaks on
// demand. The shared object is put back to its empty state afterwards.
class DbTest : public ::testing::Test
{
protected:
    DbTest()
        : db(gDB_Dll())
    {
        limpiar(db);
        db.gServidor = QStringLiteral("SRV01");
        db.gDBName = QStringLiteral("EMPRESA");
        db.gLogErr = folder.filePath(QStringLiteral("dbdll.log"));
        db.OpenServerADODB(false, 3, tdb.connectionString(), false, false);
        DB_Dll::setEsperaReconexion([](int) {});
    }
    ~DbTest() override
    {
        DB_Dll::setEsperaReconexion(nullptr);
        limpiar(db);
        gConfidencialidad = false;
    }

    static void limpiar(DB_Dll &d)
    {
        if (d.gCnn.state() == ado::adStateOpen)
            d.gCnn.close();
        d.gCnn.errors().clear();
        d.gOpenFlag = false;
        d.gEsAdmin = false;
        d.gConnString.clear();
        d.gProveedor.clear();
        d.gServidor.clear();
        d.gDBName.clear();
        d.gUsuario.clear();
        d.gUserPassWord.clear();
        d.gExtended.clear();
        d.gLogErr.clear();
    }

    QByteArray log() const
    {
        QFile file(db.gLogErr);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The last statement the server received.
    QString lastSql() const { return faults.executed().value(faults.executions() - 1); }

    TempProgramFolder folder;
    FaultInjection faults;
    TestDatabase tdb;
    DB_Dll &db;
};
