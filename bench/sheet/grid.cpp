// Times ExportaExcelHFlexGrid, the export the grid's toolbar runs, on a full page of the grid
// (2,000 rows, the largest page its page-size box offers) and on a grid holding 100,000 rows,
// 15 columns each, against the same cells written straight with libxlsxwriter from the grid's
// own texts (a number, a day-first date or a text each).
#include "bench/sheet/benchtable.h"
#include "bench/support/benchdb.h"
#include "controls/grid/exportargrilla.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "platform/shell/opener.h"
#include "platform/text/localzone.h"
#include "platform/text/regional.h"

#include <QApplication>
#include <QTableView>
#include <QUrl>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

constexpr int Rows = 100000;

// The grid's cells as a person's spreadsheet receives them, written straight.
double straight(const KqDbGridA &grid, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const GridModel &g = grid.grilla();
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Hoja1");
    workbook_add_worksheet(book, "Hoja2");
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    QList<int> columns;
    for (int c = 0; c < g.Cols(); ++c) {
        if (!grid.MsFlexGrid->isColumnHidden(c) && grid.MsFlexGrid->columnWidth(c) > 3)
            columns << c;
    }
    for (int j = 0; j < columns.size(); ++j) {
        const QByteArray title = g.TextMatrix(0, columns.at(j)).toUtf8();
        worksheet_write_string(sheet, 0, lxw_col_t(j), title.constData(), nullptr);
    }
    const text::Regional &regional = text::regional();
    for (int r = 1; r < g.Rows(); ++r) {
        for (int j = 0; j < columns.size(); ++j) {
            const QString t = g.TextMatrix(r, columns.at(j)).trimmed();
            bool number = false;
            const double value = regional.parseNumber(t, &number);
            if (number) {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(j), value, nullptr);
                continue;
            }
            const QDate day = t.indexOf(u'/') == 2 ? QDate::fromString(t, u"dd/MM/yyyy")
                                                   : QDate();
            if (day.isValid()) {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(j),
                                       double(QDate(1899, 12, 30).daysTo(day)), date);
                continue;
            }
            const QByteArray utf8 = t.toUtf8();
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(j), utf8.constData(),
                                   nullptr);
        }
    }
    workbook_close(book);
    return bench::msSince(timer);
}

// One line: the export of a grid of `rows` rows against the straight cells, median of rounds.
void measure(QApplication &app, const QTemporaryDir &dir, int rows, int rounds,
             const char *what, double target)
{
    KqDbGridA grid;
    grid.resize(1000, 600);
    grid.show();
    grid.setPrimaryKey(QStringLiteral("ID"));
    grid.setSql(QStringLiteral("Select * from BENCH"));
    grid.setPageSize(rows);
    grid.LoadKqDBGrid();
    app.processEvents();
    QList<double> exports;
    QList<double> peers;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ExportaExcelHFlexGrid(*grid.MsFlexGrid, true, QString(), QString(), -1, -1, -1);
        exports << bench::msSince(timer);
        peers << straight(grid, dir.filePath(QStringLiteral("straight.xlsx")));
    }
    const double export_ = bench::median(exports);
    const double peer = bench::median(peers);
    std::printf("ExportaExcelHFlexGrid, %s (%d rows x %d columns)  %.0f  (target < %.0f)  "
                "straight libxlsxwriter %.0f  ratio %.2f\n",
                what, grid.grilla().Rows() - 1, grid.grilla().Cols() - 1, export_, target,
                peer, export_ / peer);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    text::fijaZonaHorariaLocal();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!bench::openExportTable(dir, Rows))
        return 1;
    // The workbook is written as for the spreadsheet program; nothing is opened.
    shell::setOpenHandler([](const QUrl &) { return true; });

    const int rounds = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 5;
    std::printf("ms, median of %d rounds\n", rounds);
    measure(app, dir, 2000, rounds, "a full page", 300);
    measure(app, dir, Rows, rounds, "every row", 3000);
    return 0;
}
