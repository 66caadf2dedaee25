// Times a 1,000-statement batch through GActualizarDatoScript (one text split by the engine,
// rewritten to its dialect, committed by a separate statement) against the same statements
// run one by one, bare through the database layer, in one transaction; and against the same
// batch text run bare in one execution.
#include "bench/support/benchdb.h"
#include "platform/ado/recordset.h"
#include "dataupdates/batches.h"
#include "settings/globals.h"

#include <QApplication>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Half inserts, half updates that join texts with "+" (rewritten for the engine).
QStringList statements(int count)
{
    QStringList list{QString()};
    for (int i = 0; i < count / 2; ++i) {
        list << QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Descripcion, TIPOVISTA) "
                               "VALUES ('%1', 'Cuenta %1', 'CL')").arg(i)
             << QString();
    }
    for (int i = 0; i < count - count / 2; ++i) {
        list << QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'Cuenta ' + '%1 bis' "
                               "WHERE CODIGO = '%1'").arg(i)
             << QString();
    }
    return list;
}

// The reset runs before each round, outside the clock.
double medianMs(int rounds, const std::function<void()> &reset, const std::function<void()> &run)
{
    return bench::medianMs(rounds, run, reset);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 7;
    QTemporaryDir dir;
    const QString file = bench::schemaDatabase(dir);
    if (!bench::openMainDatabase(file))
        return 1;
    DB_Dll &db = gDB_Dll();
    ado::Connection &cnn = db.gCnn;
    const QStringList list = statements(count);
    const auto reset = [&] { cnn.execute(QStringLiteral("DELETE FROM MA_CUENTAS")); };
    bool failed = false;

    const double script = medianMs(rounds, reset, [&] {
        qint32 native = 0;
        QString batch;
        QString errors;
        GActualizarDatoScript(list, failed, native, false, false, batch, errors, false);
    });
    if (failed) {
        std::fprintf(stderr, "the batch failed\n");
        return 1;
    }
    const double bare = medianMs(rounds, reset, [&] {
        cnn.beginTrans();
        for (const QString &sql : list) {
            if (!sql.isEmpty())
                cnn.execute(sql);
        }
        cnn.commitTrans();
    });
    QString body;
    for (const QString &sql : list) {
        if (!sql.isEmpty())
            body += u'\r' + sql;
    }
    const double bareBatch = medianMs(rounds, reset, [&] {
        cnn.execute(QStringLiteral("BEGIN TRANSACTION \r\r") + body + u'\r');
        cnn.execute(QStringLiteral("COMMIT TRANSACTION"));
    });

    std::printf("%d statements, median of %d rounds, ms\n", count, rounds);
    std::printf("GActualizarDatoScript     %8.2f\n", script);
    std::printf("bare, one by one          %8.2f  ratio %.2f\n", bare, script / bare);
    std::printf("bare, the same batch text %8.2f  ratio %.2f\n", bareBatch, script / bareBatch);
    return 0;
}
