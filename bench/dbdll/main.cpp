// Times ExisteEnTabla and DatosTabla by a text key on a 100,000-row table, per call, against the
// query they build opened bare through the database layer, and against an indexed key query.
#include "bench/support/benchdb.h"
#include "platform/ado/recordset.h"
#include "settings/globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int Rows = 100000;

void fill(const QString &file)
{
    bench::insertRows(file,
                      "CREATE TABLE BENCH (CODIGO VARCHAR(25) PRIMARY KEY, "
                      "DESCRIPCION VARCHAR(100));",
                      "INSERT INTO BENCH VALUES (?, ?)", Rows, [](sqlite3_stmt *insert, int i) {
                          // Codes 0 to Rows - 1, as the look-ups draw them.
                          bench::bindText(insert, 1,
                                          QByteArray::number(i - 1).rightJustified(8, ' '));
                          bench::bindText(insert, 2, "Articulo " + QByteArray::number(i - 1));
                      });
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

    if (!bench::openMainDatabase(file))
        return 1;
    DB_Dll &db = gDB_Dll();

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
