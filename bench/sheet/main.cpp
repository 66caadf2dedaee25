// Times ExportarExcelPorRS on a 100,000 x 15 query saved to a file, against the same cells
// (values, number formats, shading) written straight with libxlsxwriter from the same query,
// and reports how much the process grew while exporting.
#include "bench/sheet/benchtable.h"
#include "bench/support/benchdb.h"
#include "controls/grid/exportarconsulta.h"
#include "platform/ado/field.h"
#include "platform/text/currency.h"
#include "platform/text/localzone.h"

#include <QApplication>
#include <QFileInfo>

#include <sys/resource.h>
#include <xlsxwriter.h>

#include <cstdio>

namespace {

constexpr int Rows = 100000;
const char *const Query = "SELECT * FROM BENCH ORDER BY ID";

long maxRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

double serial(const QDateTime &d)
{
    return double(QDate(1899, 12, 30).daysTo(d.date()))
        + d.time().msecsSinceStartOfDay() / 86400000.0;
}

// The same cells the export writes, straight: one format per kind, shading on odd rows.
double straight(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    ado::Recordset rs;
    rs.open(QString::fromLatin1(Query), gDB_Dll().gCnn, ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1);
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Hoja1");
    workbook_add_worksheet(book, "Hoja2");
    lxw_format *formats[2][4];   // [shaded][general, amount, text, date-time]
    const char *const numberFormats[4] = {nullptr, "#,##0.00", "@", "dd/mm/yyyy hh:mm:ss"};
    for (int s = 0; s < 2; ++s) {
        for (int k = 0; k < 4; ++k) {
            formats[s][k] = workbook_add_format(book);
            if (numberFormats[k])
                format_set_num_format(formats[s][k], numberFormats[k]);
            if (s) {
                format_set_pattern(formats[s][k], LXW_PATTERN_SOLID);
                format_set_bg_color(formats[s][k], 0xC0C0C0);
            }
        }
    }
    const int fields = rs.fieldCount();
    for (int f = 1; f < fields; ++f) {
        const QByteArray name = rs.field(f).name().toUtf8();
        worksheet_write_string(sheet, 0, lxw_col_t(f - 1), name.constData(), nullptr);
    }
    lxw_row_t row = 1;
    for (; !rs.eof(); rs.moveNext(), ++row) {
        const int shaded = (row + 1) % 2;
        for (int f = 1; f < fields; ++f) {
            const ado::Field field = rs.field(f);
            const QVariant v = field.value();
            const lxw_col_t col = lxw_col_t(f - 1);
            if (v.typeId() == QMetaType::QDateTime) {
                worksheet_write_number(sheet, row, col, serial(v.toDateTime()),
                                       formats[shaded][3]);
            } else if (v.typeId() == QMetaType::QString) {
                const QByteArray text = v.toString().toUtf8();
                worksheet_write_string(sheet, row, col, text.constData(), formats[shaded][2]);
            } else if (v.metaType() == QMetaType::fromType<text::Currency>()) {
                worksheet_write_number(sheet, row, col, v.value<text::Currency>().toDouble(),
                                       formats[shaded][1]);
            } else {
                worksheet_write_number(sheet, row, col, v.toDouble(), formats[shaded][0]);
            }
        }
    }
    workbook_close(book);
    return bench::msSince(timer);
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
    DB_Dll &db = gDB_Dll();

    // The query alone, so that what the exports add can be told apart; it also warms the
    // engine's caches for both runs.
    QElapsedTimer timer;
    timer.start();
    {
        ado::Recordset rs;
        rs.open(QString::fromLatin1(Query), db.gCnn, ado::adOpenForwardOnly,
                ado::adLockReadOnly, -1);
    }
    const double query = bench::msSince(timer);
    const long rssBefore = maxRssKb();

    // The two sides take turns, so a busy spell of the machine falls on both; each figure is
    // the median of its rounds. The memory figure is the first export's.
    const int rounds = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 5;
    const QString exported = dir.filePath(QStringLiteral("export.xlsx"));
    QList<double> exports;
    QList<double> peers;
    long rssExport = 0;
    for (int round = 0; round < rounds; ++round) {
        timer.restart();
        ExportarExcelPorRS(QString::fromLatin1(Query), false, QString(), QString(), exported,
                           nullptr, false, QStringLiteral("Importe,Costo"));
        exports << bench::msSince(timer);
        if (round == 0)
            rssExport = maxRssKb();
        peers << straight(dir.filePath(QStringLiteral("straight.xlsx")));
    }
    const double export_ = bench::median(exports);
    const double peer = bench::median(peers);
    std::printf("%d rows x 15 fields, ms, median of %d rounds; query alone %.0f\n", Rows,
                rounds, query);
    std::printf("ExportarExcelPorRS to file  %.0f  (target < 3000)  straight libxlsxwriter "
                "%.0f  ratio %.2f\n",
                export_, peer, export_ / peer);
    std::printf("peak memory before export %ld KB, after %ld KB (grew %ld KB); file %lld KB\n",
                rssBefore, rssExport, rssExport - rssBefore,
                QFileInfo(exported).size() / 1024);
    return 0;
}
