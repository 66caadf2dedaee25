#pragma once

#include "services/config.h"
#include "tests/signon/dbfixture.h"
#include "tests/support/printers.h"
#include "tests/support/scopedenv.h"

#include <QTemporaryDir>

// The main database object on a fresh test database, with the configuration table named as
// the start-up names it and the error log in a temporary folder of the test's own.
class ServicesDbTest : public DbTest
{
protected:
    ServicesDbTest()
        : temp("TEMP", tempDir.path().toLocal8Bit())
    {
        gTablaConfiguracion = QStringLiteral("ta_configuracion");
    }
    ~ServicesDbTest() override { gTablaConfiguracion.clear(); }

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
    QByteArray errorLog() const
    {
        QFile file(tempDir.filePath(QStringLiteral("KQERR.LOG")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir tempDir;
    ScopedEnv temp;
};
