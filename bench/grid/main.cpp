// Times LoadKqDBGrid on MA_VINCULARI (100,000 rows, or the count given first) up to the first
// page on screen, and a jump to the last page, each against the page query it ran opened bare
// through the database layer; then, for each order of the list that no index gives, its last
// and middle pages against its first, as the grid writes them and run bare. Every figure is the
// median of a few rounds. Arguments: rows, page size (4000).
#include "bench/support/benchdb.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "controls/grid/gridquery.h"

#include <QApplication>
#include <QPushButton>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int Rows = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100000;
    const int pageSize = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 4000;
    QTemporaryDir dir;
    const QString file = bench::schemaDatabase(dir);
    bench::fillContacts(file, Rows);
    if (!bench::openMainDatabase(file))
        return 1;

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
            GridQuery q = grid.consulta();
            q.page = page;
            return gridquery::statements(q, false).page;
        };

        QElapsedTimer timer;
        timer.start();
        grid.LoadKqDBGrid();
        app.processEvents();
        loads << bench::msSince(timer);

        timer.restart();
        grid.findChild<QPushButton *>(QStringLiteral("cmdUltimo"))->click();
        app.processEvents();
        lasts << bench::msSince(timer);

        pages = grid.UltimaPagina();
        firstQuery = pageQuery(1);
        lastQuery = pageQuery(pages);
    }
    const double load = bench::median(loads);
    const double last = bench::median(lasts);
    const double loadBare = bench::medianMs(Rounds, [&] { bench::bareQueryMs(firstQuery); });
    const double lastBare = bench::medianMs(Rounds, [&] { bench::bareQueryMs(lastQuery); });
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

    // The orders no index gives: SQLite sorts for each page.
    for (const char *column : {"Domicilio", "Localidad", "Telefono"}) {
        GridQuery q;
        q.base = QStringLiteral("SELECT TOP 1000 Nombre_y_Apellido, Domicilio, Localidad, "
                                "Telefono FROM MA_VINCULARI  with(nolock)  ORDER BY "
                                "Nombre_y_Apellido  ");
        q.key = QStringLiteral("idContacto");
        q.fields = QStringLiteral("[Nombre_y_Apellido], [Domicilio], [Localidad], [Telefono], "
                                  "idContacto");
        q.order = QStringLiteral(" Order by [%1] Asc ").arg(QString::fromLatin1(column));
        q.pageSize = pageSize;
        const auto pageMs = [&](int page) {
            q.page = page;
            const QString sql = gridquery::statements(q, false).page;
            return bench::medianMs(Rounds, [&] { bench::bareQueryMs(sql, true); });
        };
        const double first = pageMs(1);
        const double lastPage = pageMs(pages);
        const double middle = pageMs((pages + 1) / 2);
        std::printf("order by %-9s  first page %.1f  last page %.1f  (target < 1000)  ratio %.2f"
                    "  middle page %.1f  ratio %.2f\n",
                    column, first, lastPage, lastPage / first, middle, middle / first);
    }
    return 0;
}
