// Times ExisteEnTabla and DatosTabla by a text key on a 100,000-row table, per call, against the
// query they build opened bare through the database layer, and against an indexed key query.
#include "platform/ado/recordset.h"
#include "services/globals.h"
#include "database/db_dll.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

namespace {

constexpr int Rows = 100000;

void fill(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    sqlite3_exec(db, "CREATE TABLE BENCH (CODIGO VARCHAR(25) PRIMARY KEY, "
                     "DESCRIPCION VARCHAR(100)); BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO BENCH VALUES (?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < Rows; ++i) {
        const QByteArray code = QByteArray::number(i).rightJustified(8, ' ');
        const QByteArray text = "Articulo " + QByteArray::number(i);
        sqlite3_bind_text(insert, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

double perCall(int calls, const std::function<void(const QString &)> &call)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        call(QString::number(QRandomGenerator::global()->bounded(Rows)));
    return double(timer.nsecsElapsed()) / calls / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int calls = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 200;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    fill(file);

    DB_Dll &db = gDB_Dll();
    db.OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=")
                                     + file + QStringLiteral(";UId=b;Pwd=b;"),
                       false, false);
    if (!db.gOpenFlag) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }

    const auto bare = [&](const QString &sql) {
        ado::Recordset rs;
        rs.open(sql, db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
        const bool found = !rs.bof();
        rs.close();
        return found;
    };
    const double existe = perCall(calls, [&](const QString &key) {
        db.ExisteEnTabla(QStringLiteral("BENCH"), key, QStringLiteral("CODIGO"));
    });
    const double existeBare = perCall(calls, [&](const QString &key) {
        bare(QStringLiteral("SELECT TOP 1  * FROM BENCH with(nolock)  WHERE "
                            "LTRIM(RTRIM(CODIGO)) ='") + key + u'\'');
    });
    const double datos = perCall(calls, [&](const QString &key) {
        db.DatosTabla(QStringLiteral("BENCH"), key, QStringLiteral("DESCRIPCION"),
                      QStringLiteral("CODIGO"));
    });
    const double datosBare = perCall(calls, [&](const QString &key) {
        ado::Recordset rs;
        rs.open(QStringLiteral("SELECT TOP 1 * FROM BENCH with(nolock)  WHERE "
                               "LTRIM(RTRIM(CODIGO)) ='") + key + QStringLiteral("' "),
                db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
        if (!rs.bof())
            rs.value(QStringLiteral("DESCRIPCION")).toString();
        rs.close();
    });
    const double indexed = perCall(calls, [&](const QString &key) {
        bare(QStringLiteral("SELECT TOP 1 * FROM BENCH WHERE CODIGO = '")
             + key.rightJustified(8, u' ') + u'\'');
    });

    std::printf("%d rows, %d calls each, ms per call\n", Rows, calls);
    std::printf("ExisteEnTabla %.3f  bare %.3f  ratio %.2f\n", existe, existeBare,
                existe / existeBare);
    std::printf("DatosTabla    %.3f  bare %.3f  ratio %.2f\n", datos, datosBare,
                datos / datosBare);
    std::printf("indexed key query (no LTRIM/RTRIM) %.3f\n", indexed);
    return 0;
}
