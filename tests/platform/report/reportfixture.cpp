/*
 * Gives each report test a small sales database, a folder for its files and the steps of a print.
 * The constructor creates and fills the tables; writeReport puts a JSON report in the folder,
 * request aims a PrintRequest at that folder and database, and renderTo runs the job into a file.
 * The tests' expected totals, dates and page breaks depend on the rows and on the sales report
 * defined here.
 */
#include "tests/platform/report/reportfixture.h"

#include "platform/report/filesinks.h"
#include "tests/support/pdftext.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>

ReportTest::ReportTest()
{
    // The case-insensitive collation lets a selection for 'b' find group B. C3 has no sales, for
    // the sub-report that finds no rows.
    tdb.exec(QStringLiteral(
        "CREATE TABLE VENTAS (ID INTEGER PRIMARY KEY, CLIENTE VARCHAR(10) COLLATE CI_AS, "
        "GRUPO VARCHAR(5) COLLATE CI_AS, "
        "IMPORTE MONEY, FECHA DATETIME, FOTO IMAGE);"
        "CREATE TABLE CLIENTES (CODIGO VARCHAR(10) COLLATE CI_AS PRIMARY KEY, "
        "NOMBRE VARCHAR(50) COLLATE CI_AS);"
        "INSERT INTO CLIENTES VALUES ('C1', 'Ana Pérez'), ('C2', 'Bruno D''Angelo'), "
        "('C3', 'Carla Sin Ventas');"));
    // The picture is encoded to PNG in memory and goes into the SQL as a hexadecimal literal.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    QString rows;
    // Odd rows belong to C1 and even ones to C2, and 1 + i % 28 keeps the day between 1 and 28.
    // Row 1 alone has a large amount and a picture.
    for (int i = 1; i <= 60; ++i) {
        rows += QStringLiteral("INSERT INTO VENTAS VALUES (%1, '%2', '%3', %4, '2024-03-%5 00:00:00', %6);")
                    .arg(i)
                    .arg(i % 2 ? QStringLiteral("C1") : QStringLiteral("C2"))
                    .arg(i <= 35 ? QStringLiteral("A") : QStringLiteral("B"))
                    .arg(i == 1 ? QStringLiteral("1000") : QStringLiteral("10.5"))
                    .arg(1 + i % 28, 2, 10, QChar(u'0'))
                    .arg(i == 1 ? QStringLiteral("X'") + QString::fromLatin1(png.toHex()) + u'\''
                                : QStringLiteral("NULL"));
    }
    tdb.exec(rows);
}

QString ReportTest::writeReport(const QString &name, const QByteArray &json)
{
    // Opening for writing empties an existing file, so a report can be replaced under the same
    // name.
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(json);
    return file.fileName();
}

report::PrintRequest ReportTest::request(const QString &reportName)
{
    report::PrintRequest r;
    r.folder = dir.path();
    r.report = reportName;
    r.connection = tdb.connection();
    return r;
}

int ReportTest::renderTo(const report::PrintRequest &r, int fileType, const QString &file)
{
    // prepare() comes before the sink, so an error it throws leaves no output file behind. The
    // page count is read after rendering.
    report::ReportJob job(r);
    job.prepare();
    auto sink = report::createFileSink(fileType, file);
    job.render(*sink);
    return job.pageCount();
}

QString ReportTest::python(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    // The arguments reach the script from sys.argv[1] on. A script that fails marks the test as
    // failed, but its output is still returned.
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QByteArray ReportTest::salesReport()
{
    // The failure tests edit this text by searching for "bands" and for the quoted
    // {CLIENTES.NOMBRE}, so each must go on appearing exactly once.
    return R"({
  "title": "Ventas",
  "page": {"size": "A4", "margins": [10, 10, 10, 10]},
  "data": {
    "from": "VENTAS",
    "joins": [{"table": "CLIENTES", "on": "{VENTAS.CLIENTE} = {CLIENTES.CODIGO}"}],
    "sort": ["+{VENTAS.ID}"]
  },
  "formulas": {"Empresa": "", "Titulo": "Ventas del mes"},
  "groups": ["{VENTAS.GRUPO}"],
  "bands": [
    {"band": "pageHeader", "height": 12, "items": [
      {"text": "{@Empresa} - {@Titulo}", "at": [0, 0, 150, 6], "font": {"size": 12, "bold": true}},
      {"line": [0, 10, 190, 10]}]},
    {"band": "groupHeader", "group": 1, "height": 7, "items": [
      {"text": "Grupo {VENTAS.GRUPO}", "at": [0, 0, 100, 6], "font": {"bold": true}}]},
    {"band": "details", "height": 6, "items": [
      {"text": "{VENTAS.ID}", "at": [0, 0, 10, 5], "align": "right"},
      {"text": "{CLIENTES.NOMBRE}", "at": [15, 0, 70, 5]},
      {"text": "{VENTAS.FECHA}", "at": [90, 0, 30, 5]},
      {"text": "{VENTAS.IMPORTE}", "at": [130, 0, 40, 5], "align": "right", "format": {"decimals": 2}}]},
    {"band": "groupFooter", "group": 1, "height": 7, "items": [
      {"text": "Total grupo {VENTAS.GRUPO}", "at": [15, 0, 80, 5], "font": {"bold": true}},
      {"sum": "{VENTAS.IMPORTE}", "at": [130, 0, 40, 5], "align": "right", "format": {"decimals": 2}}]},
    {"band": "reportFooter", "height": 8, "items": [
      {"text": "Total general", "at": [15, 0, 60, 5], "font": {"bold": true}},
      {"count": "{VENTAS.ID}", "at": [90, 0, 20, 5]},
      {"sum": "{VENTAS.IMPORTE}", "at": [130, 0, 40, 5], "align": "right", "format": {"decimals": 2}}]},
    {"band": "pageFooter", "height": 8, "items": [
      {"text": "Página {#Page} de {#Pages}", "at": [0, 2, 190, 5], "align": "center"}]}
  ]
})";
}
