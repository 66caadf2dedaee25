// Times a 1,000-page report (30,000 detail rows, a group of 30 per page, group totals, page
// headers and footers with "page n of m") rendered to PDF by the report engine, against the
// same pages drawn straight with QPdfWriter and QPainter from the same query. Also reports the
// peak memory after a 100-page and a 1,000-page run: pages are streamed, so it stays flat.
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlitecreate.h"
#include "platform/report/filesinks.h"
#include "platform/report/reportjob.h"
#include "platform/text/currency.h"
#include "platform/text/regional.h"

#include <QApplication>
#include "bench/support/timing.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const char *Report = R"({
  "title": "Movimientos",
  "page": {"size": "A4", "margins": [10, 10, 10, 10]},
  "data": {"from": "MOVS", "sort": ["+{MOVS.ID}"]},
  "formulas": {"Empresa": ""},
  "groups": ["{MOVS.GRUPO}"],
  "bands": [
    {"band": "pageHeader", "height": 12, "items": [
      {"text": "{@Empresa}", "at": [0, 0, 120, 6], "font": {"size": 12, "bold": true}},
      {"text": "{#Date}", "at": [150, 0, 40, 6], "align": "right"},
      {"line": [0, 10, 190, 10]}]},
    {"band": "groupHeader", "group": 1, "height": 7, "items": [
      {"text": "Grupo {MOVS.GRUPO}", "at": [0, 0, 100, 6], "font": {"bold": true}}]},
    {"band": "details", "height": 7, "items": [
      {"text": "{MOVS.ID}", "at": [0, 0, 15, 6], "align": "right"},
      {"text": "{MOVS.CODIGO}", "at": [18, 0, 25, 6]},
      {"text": "{MOVS.DESCRIPCION}", "at": [45, 0, 80, 6]},
      {"text": "{MOVS.FECHA}", "at": [127, 0, 25, 6]},
      {"text": "{MOVS.IMPORTE}", "at": [152, 0, 38, 6], "align": "right", "format": {"decimals": 2}}]},
    {"band": "groupFooter", "group": 1, "height": 8, "newPageAfter": true, "items": [
      {"box": [100, 0.5, 90, 7], "fill": "#eeeeee"},
      {"text": "Total grupo {MOVS.GRUPO}", "at": [102, 1, 50, 6], "font": {"bold": true}},
      {"sum": "{MOVS.IMPORTE}", "at": [152, 1, 38, 6], "align": "right", "font": {"bold": true},
       "format": {"decimals": 2}}]},
    {"band": "pageFooter", "height": 8, "items": [
      {"text": "Página {#Page} de {#Pages}", "at": [0, 2, 190, 5], "align": "center"}]}
  ]
})";

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

double ms(const std::function<void()> &run)
{
    return bench::medianMs(1, run);
}

int engine(const QString &folder, const ado::Connection &cnn, int groups, const QString &pdf)
{
    report::PrintRequest r;
    r.folder = folder;
    r.report = QStringLiteral("movs");
    r.connection = cnn;
    r.callFormulas = {QStringLiteral("Empresa = 'Empresa de prueba S.A.'")};
    r.selection = QStringLiteral("{MOVS.GRUPO} <= %1").arg(groups);
    report::ReportJob job(r);
    QElapsedTimer t;
    t.start();
    job.prepare();
    if (qEnvironmentVariableIsSet("KQ_BENCH_DETAIL"))
        std::printf("  prepare %lld ms\n", t.elapsed());
    report::PdfSink sink(pdf);
    job.render(sink);
    if (qEnvironmentVariableIsSet("KQ_BENCH_DETAIL"))
        std::printf("  total %lld ms\n", t.elapsed());
    return job.pageCount();
}

// The same pages, drawn by hand from the same rows.
int straight(const ado::Connection &cnn, int groups, const QString &pdf)
{
    ado::Recordset rs;
    rs.open(QStringLiteral("SELECT ID, GRUPO, CODIGO, DESCRIPCION, FECHA, IMPORTE FROM MOVS "
                           "WHERE GRUPO <= %1 ORDER BY GRUPO, ID").arg(groups),
            cnn);
    QPdfWriter writer(pdf);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter p(&writer);
    const double k = 600 / 25.4;
    auto font = [&](double pt, bool bold) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(qRound(pt * 25.4 / 72 * k));
        f.setBold(bold);
        return f;
    };
    const QFont normal = font(9, false), bold = font(9, true), title = font(12, true);
    auto box = [&](double x, double y, double w, double h) {
        return QRectF(x * k, y * k, w * k, h * k);
    };
    const text::Regional &reg = text::regional();
    const QString date = reg.formatDate(QDate::currentDate());
    int page = 0;
    int lastGroup = -1;
    text::Currency total;
    double y = 0;
    auto footer = [&] {
        p.setFont(normal);
        p.drawText(box(10, 281, 190, 5), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("Página %1 de %2").arg(page).arg(groups));
    };
    auto header = [&] {
        if (page++)
            writer.newPage();
        p.setFont(title);
        p.drawText(box(10, 10, 120, 6), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Empresa de prueba S.A."));
        p.setFont(normal);
        p.drawText(box(160, 10, 40, 6), Qt::AlignRight | Qt::AlignVCenter, date);
        p.setPen(QPen(Qt::black, 0.2 * k));
        p.drawLine(QPointF(10 * k, 20 * k), QPointF(200 * k, 20 * k));
        y = 22;
    };
    auto groupFooter = [&] {
        p.fillRect(box(110, y + 0.5, 90, 7), QColor(0xee, 0xee, 0xee));
        p.setPen(QPen(Qt::black, 0.2 * k));
        p.drawRect(box(110, y + 0.5, 90, 7));
        p.setFont(bold);
        p.drawText(box(112, y + 1, 50, 6), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Total grupo %1").arg(lastGroup));
        p.drawText(box(162, y + 1, 38, 6), Qt::AlignRight | Qt::AlignVCenter,
                   reg.formatNumber(total, 2, true));
        footer();
    };
    while (!rs.eof()) {
        const int group = rs.field(1).value().toInt();
        if (group != lastGroup) {
            if (lastGroup >= 0)
                groupFooter();
            header();
            lastGroup = group;
            total = text::Currency();
            p.setFont(bold);
            p.drawText(box(10, y, 100, 6), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("Grupo %1").arg(group));
            y += 7;
        }
        const text::Currency amount = rs.field(5).value().value<text::Currency>();
        total += amount;
        p.setFont(normal);
        p.drawText(box(10, y, 15, 6), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(rs.field(0).value().toInt()));
        p.drawText(box(28, y, 25, 6), Qt::AlignLeft | Qt::AlignVCenter, rs.field(2).toString());
        p.drawText(box(55, y, 80, 6), Qt::AlignLeft | Qt::AlignVCenter, rs.field(3).toString());
        p.drawText(box(137, y, 25, 6), Qt::AlignLeft | Qt::AlignVCenter,
                   reg.formatDate(rs.field(4).value().toDateTime().date()));
        p.drawText(box(162, y, 38, 6), Qt::AlignRight | Qt::AlignVCenter,
                   reg.formatNumber(amount, 2, true));
        y += 7;
        rs.moveNext();
    }
    if (lastGroup >= 0)
        groupFooter();
    p.end();
    return page;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int groups = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000;
    const int rounds = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 3;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.db"));
    ado::sqlite::createDatabase(file, ado::sqlite::scriptsIn(QStringLiteral(KQ_SCHEMA_DIR)));
    // The rows go in through SQLite itself, so that filling the table leaves no mark on the
    // memory figures.
    sqlite3 *raw = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &raw);
    const QByteArray fill =
        "CREATE TABLE MOVS (ID INT PRIMARY KEY, GRUPO INT, CODIGO VARCHAR(10), "
        "DESCRIPCION VARCHAR(60), FECHA DATETIME, IMPORTE MONEY);"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
        + QByteArray::number(groups * 30 - 1)
        + ") INSERT INTO MOVS SELECT i + 1, i / 30 + 1, 'A-' || (i % 977), "
          "'Art\xc3\xadculo de prueba n\xc3\xbamero ' || (i % 5003), "
          "printf('2024-%02d-%02d 00:00:00', 1 + i % 12, 1 + i % 28), (i % 100000) * 0.0125 "
          "FROM n;";
    char *error = nullptr;
    if (sqlite3_exec(raw, fill.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        return 1;
    }
    sqlite3_close(raw);
    ado::Connection cnn;
    cnn.open(QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=") + file
             + QStringLiteral(";UId=b;Pwd=b;"));
    {
        QFile f(dir.filePath(QStringLiteral("movs.kqr")));
        f.open(QIODevice::WriteOnly);
        f.write(Report);
    }
    // Warm both roads once (fonts, caches), and measure memory on a tenth of the report.
    engine(dir.path(), cnn, groups / 10, dir.filePath(QStringLiteral("warm.pdf")));
    straight(cnn, groups / 10, dir.filePath(QStringLiteral("warm2.pdf")));
    const long smallPeak = peakKb();
    QList<double> ours, peer;
    int pages = 0;
    for (int i = 0; i < rounds; ++i) {
        ours << ms([&] {
            pages = engine(dir.path(), cnn, groups, dir.filePath(QStringLiteral("e.pdf")));
        });
        peer << ms([&] { straight(cnn, groups, dir.filePath(QStringLiteral("s.pdf"))); });
    }
    const long bigPeak = peakKb();
    const double a = bench::median(ours);
    const double b = bench::median(peer);
    std::printf("%d pages, %d rows, median of %d rounds\n", pages, groups * 30, rounds);
    std::printf("report engine to PDF          %9.1f ms  ratio %.2f\n", a, a / b);
    std::printf("QPdfWriter + QPainter straight %8.1f ms  ratio 1.00\n", b);
    std::printf("peak memory after %d pages %8ld KB, after %d pages %8ld KB  ratio %.2f\n",
                groups / 10, smallPeak, groups, bigPeak, double(bigPeak) / double(smallPeak));
    return 0;
}
