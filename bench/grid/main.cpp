// Times LoadKqDBGrid on a 100,000-row MA_VINCULARI up to the first page on screen, and a jump
// to the last page, each against the page query it ran opened bare through the database layer.
// Every figure is the median of a few rounds.
#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "controls/grid/pagingsql.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlitecollation.h"
#include "platform/ado/sqlite/sqlitecreate.h"
#include "platform/ado/sqlite/sqlitelengthchecks.h"
#include "services/globals.h"
#include "database/db_dll.h"

#include <QApplication>
#include "bench/support/timing.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int Rows = 100000;

void fill(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(file.toUtf8().constData(), &db);
    // The engine's collation and length checks, which the schema's columns name.
    ado::sqlite::registerCollation(db);
    ado::sqlite::registerLengthCheck(db);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Domicilio, "
                           "Localidad, Telefono, email) VALUES (?, ?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (int i = 1; i <= Rows; ++i) {
        // Names in an order of their own, so that the name order is not the key order.
        const QByteArray name = "Contacto " + QByteArray::number((i * 7919) % Rows);
        const QByteArray street = "Calle " + QByteArray::number(i);
        const QByteArray phone = "351-" + QByteArray::number(i);
        const QByteArray mail = "c" + QByteArray::number(i) + "@ejemplo.com.ar";
        sqlite3_bind_int(insert, 1, i);
        sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, street.constData(), int(street.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, "Córdoba", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, phone.constData(), int(phone.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, mail.constData(), int(mail.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

using bench::msSince;

// The page query as the grid built it, opened bare.
void bare(const QString &sql)
{
    ado::Recordset rs;
    rs.open(sql, gDB_Dll().gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
    for (; !rs.eof(); rs.moveNext())
        rs.field(0).value();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    ado::sqlite::createDatabase(file, ado::sqlite::scriptsIn(QStringLiteral(KQ_SCHEMA_DIR)));
    fill(file);

    DB_Dll &db = gDB_Dll();
    db.OpenServerADODB(false, 3, QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=")
                                     + file + QStringLiteral(";UId=b;Pwd=b;"),
                       false, false);
    if (!db.gOpenFlag) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }

    const int pageSize = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 4000;
    // Each round a fresh grid, as a host window opens one; every figure is the median, and the
    // first grid (fonts and the first paint of the run) is shown on its own too.
    constexpr int Rounds = 5;
    QList<double> loads, lasts;
    QString firstQuery, lastQuery;
    int pages = 0;
    for (int round = 0; round < Rounds; ++round) {
        KqDbGridA grid;
        grid.resize(1000, 600);
        grid.show();
        grid.setPrimaryKey(QStringLiteral("idContacto"));
        grid.setSql(QStringLiteral("Select * from MA_VINCULARI Order by Nombre_y_Apellido"));
        grid.setPageSize(pageSize);
        // The page query of a page, as the grid writes it.
        const auto pageQuery = [&](int page) -> QString {
            pagingsql::Paginacion p;
            p.sql = grid.sql();
            p.PrimaryKey = grid.PrimaryKey();
            p.PageSize = grid.PageSize();
            p.pagina = page;
            p.OrderBy = grid.OrderBy();
            return QStringLiteral("SELECT  ") + grid.Campos() + u' '
                + pagingsql::ArmarPaginacion(p) + u' ' + grid.OrderBy();
        };

        QElapsedTimer timer;
        timer.start();
        grid.LoadKqDBGrid();
        app.processEvents();
        loads << msSince(timer);

        timer.restart();
        grid.findChild<QPushButton *>(QStringLiteral("cmdUltimo"))->click();
        app.processEvents();
        lasts << msSince(timer);

        pages = grid.UltimaPagina();
        firstQuery = pageQuery(1);
        lastQuery = pageQuery(pages);
    }
    const double load = bench::median(loads);
    const double last = bench::median(lasts);
    const double loadBare = bench::medianMs(Rounds, [&] { bare(firstQuery); });
    const double lastBare = bench::medianMs(Rounds, [&] { bare(lastQuery); });
    std::printf("%d rows, page size %d, pages %d, ms, median of %d rounds\n", Rows, pageSize,
                pages, Rounds);
    std::printf("LoadKqDBGrid to first page  %.1f  (target < 300)  bare page query %.1f  "
                "ratio %.2f\n",
                load, loadBare, load / loadBare);
    std::printf("LoadKqDBGrid, first grid     %.1f  (target < 300)  bare page query %.1f  "
                "ratio %.2f\n",
                loads.first(), loadBare, loads.first() / loadBare);
    std::printf("jump to last page           %.1f  (target < 1000)  bare page query %.1f  "
                "ratio %.2f\n",
                last, lastBare, last / lastBare);
    return 0;
}
