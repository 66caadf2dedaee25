/*
 * Prints small JSON reports over the fixture's tables and reads the results back with other tools,
 * so the checks speak of what a reader of the file sees. A test writes its report files, fills a
 * PrintRequest with formulas, a selection, a sort or sub-reports, and passes it to renderTo with
 * the number that picks the output format. The result comes back as text, as page pixels or
 * through Python. Expected amounts follow from the 60 sales rows the fixture inserts, so changing
 * those rows changes the figures here; the rounding tests create a LINEAS table of their own.
 */
#include "tests/platform/report/reportfixture.h"

#include "platform/report/reporterror.h"
#include "platform/ado/exception.h"
#include "tests/support/printers.h"

#include <QFile>
#include <QRegularExpression>

using report::PrintRequest;

namespace {

// Line ends and the form feeds between pages are white space too, so one expected string can span
// columns, lines and pages. A test that needs lines or pages must work on the text before this
// step. The copy is needed because replace() edits in place and the argument is const.
QString squeezed(const QString &text)
{
    return QString(text).replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
}

} // namespace

// Texts, formulas (an apostrophe inside a value included), numbers and dates by the regional
// settings, group totals, the report total and page numbers, as a PDF reader sees them.
TEST_F(ReportTest, PdfCarriesTextsFormulasTotalsAndPageNumbers)
{
    writeReport(QStringLiteral("ventas.kqr"), salesReport());
    // The file on disk is ventas.kqr: the request must find it under another extension and in
    // another case.
    PrintRequest r = request(QStringLiteral("VENTAS.RPT"));
    // The apostrophe inside the value is not doubled, and the whole of D'Angelo S.A. must still
    // reach the page.
    r.callFormulas = {QStringLiteral("Empresa = 'D'Angelo S.A.'")};
    // The report declares no NombreEmpresa. In listFormulas such a name and an empty entry are
    // passed over, while an undeclared name in callFormulas stops the print, as the noformula case
    // further down shows.
    r.listFormulas = {QStringLiteral("NombreEmpresa = 'no la usa'"), QStringLiteral("")};
    EXPECT_EQ(renderTo(r, 31, path(QStringLiteral("ventas.pdf"))), 2);

    const QString text = squeezed(pdfText(path(QStringLiteral("ventas.pdf"))));
    // Row 1 is worth 1000 and the other 59 are worth 10.5. Group A holds rows 1 to 35, 1000 + 34 ×
    // 10.5 = 1357; group B holds rows 36 to 60, 25 × 10.5 = 262.5; together 1619.5. Row 1 is dated
    // 1 + 1 % 28 = 2 March, printed day first.
    for (const char *expected :
         {"D'Angelo S.A. - Ventas del mes", "Grupo A", "Ana Pérez", "Bruno D'Angelo",
          "1.000,00", "02/03/2024", "Total grupo A 1.357,00", "Grupo B", "Total grupo B 262,50",
          "Total general 60 1.619,50", "Página 1 de 2", "Página 2 de 2"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << text.toStdString();
    }
    // Group B starts on the first page and goes on to the second; the totals close the report.
    EXPECT_LT(text.indexOf(u"Grupo B"), text.indexOf(u"Página 1 de 2"));
    // indexOf gives -1 for a text that is not there, so these comparisons tell the order only
    // because the loop above has looked for each text first. Case matters: "Grupo B" is the
    // group's header, "grupo B" its footer.
    EXPECT_LT(text.indexOf(u"Página 1 de 2"), text.indexOf(u"Total grupo B"));
    EXPECT_FALSE(text.contains(u"no la usa"));
}

// A named total runs per group like the others: the share at a rate of the rows a condition
// lets in, with its footer only where it is not zero. A formula is tested in a `when`, an
// amount held as text prints in the regional form, and a growing text pushes what follows down.
TEST_F(ReportTest, NamedTotalsFormulaTestsAmountsAsTextAndGrowingTexts)
{
    // Only row 1 passes the condition of Caros, so group A gets 1000 × 21 / 100 = 210.00 and group
    // B gets 0, which hides its footer. The formulas are declared, though empty, because a call
    // formula that is declared nowhere is an error. "Debajo" has a band of its own so that the
    // growth of the band before it shows in its position.
    writeReport(QStringLiteral("iva.kqr"), R"({
      "page": {"size": "A4", "margins": [10, 10, 10, 10]},
      "data": {"from": "VENTAS", "sort": ["+{VENTAS.ID}"]},
      "formulas": {"Nota": "", "Vacia": "", "Monto": ""},
      "totals": {"Caros": {"sum": "{VENTAS.IMPORTE}", "where": "{VENTAS.IMPORTE} > 100",
                           "rate": 21}},
      "groups": ["{VENTAS.GRUPO}"],
      "bands": [
        {"band": "reportHeader", "height": 5, "items": [
          {"text": "{@Nota}", "at": [0, 0, 30, 5], "grow": true},
          {"text": "Vacía: {@Vacia}", "at": [40, 0, 50, 5], "when": "{Formula.Vacia} <> ''"},
          {"text": "Monto {@Monto}", "at": [100, 0, 40, 5], "format": {"decimals": 2}}]},
        {"band": "reportHeader", "height": 5, "items": [{"text": "Debajo", "at": [0, 0, 30, 5]}]},
        {"band": "groupFooter", "height": 5, "when": "{Total.Caros} <> 0", "items": [
          {"text": "IVA grupo {VENTAS.GRUPO} {Total.Caros}", "at": [0, 0, 100, 5],
           "format": {"decimals": 2}}]}]})");
    PrintRequest r = request(QStringLiteral("iva"));
    // Vacia is set to an empty text, so its `when` fails and the label "Vacía:" goes with it.
    // Monto arrives as text with a decimal comma and is still formatted as a number.
    r.callFormulas = {QStringLiteral("Nota = 'Una nota larga que no cabe en una sola línea y "
                                     "sigue hasta el final'"),
                      QStringLiteral("Vacia = ''"), QStringLiteral("Monto = '1234,5'")};
    renderTo(r, 31, path(QStringLiteral("iva.pdf")));
    // The position checks below count line ends, so they need this text as it came; the squeezed
    // copy has none left.
    const QString layout = pdfText(path(QStringLiteral("iva.pdf")));
    const QString text = squeezed(layout);
    for (const char *expected : {"Monto 1.234,50", "IVA grupo A 210,00", "hasta el final"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << text.toStdString();
    for (const char *absent : {"IVA grupo B", "Vacía"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent << text.toStdString();
    // The note wraps inside its box instead of running over the amount beside it, and the band
    // after it starts below its last line.
    const auto line = [&](const char *word) {
        // A word's line is the number of line ends before its first occurrence, 0 for the first
        // line.
        const qsizetype at = layout.indexOf(QString::fromUtf8(word));
        return layout.left(at).count(u'\n');
    };
    EXPECT_LT(line("Una nota"), line("final")) << layout.toStdString();
    EXPECT_LT(line("final"), line("Debajo")) << layout.toStdString();
}

// The selection and the caller's sort reach the query; the sort reverses the rows.
TEST_F(ReportTest, SelectionAndSortFieldsShapeTheRows)
{
    writeReport(QStringLiteral("ventas.kqr"), salesReport());
    PrintRequest r = request(QStringLiteral("ventas"));
    // The lower-case 'b' finds group B because GRUPO has a case-insensitive collation. Of rows 36
    // to 60 the condition keeps 36, 37 and 60, hence a count of 3 and a sum of 3 × 10.5 = 31.50.
    r.selection = QStringLiteral("{VENTAS.GRUPO} = 'b' AND ({VENTAS.ID} < 38 or {VENTAS.ID} = 60)");
    // A leading minus sorts downwards. The report itself sorts by +{VENTAS.ID}, so the order 60,
    // 37, 36 shows that the caller's field wins. The empty entry must be passed over.
    r.sortFields = {QStringLiteral("-{VENTAS.ID}"), QString()};
    renderTo(r, 31, path(QStringLiteral("sel.pdf")));
    const QString text = squeezed(pdfText(path(QStringLiteral("sel.pdf"))));
    EXPECT_FALSE(text.contains(u"Grupo A"));
    EXPECT_TRUE(text.contains(u"Total general 3 31,50")) << text.toStdString();
    EXPECT_LT(text.indexOf(u" 60 "), text.indexOf(u" 37 "));
    EXPECT_LT(text.indexOf(u" 37 "), text.indexOf(u" 36 "));
}

// A picture from a binary field and one from a file are drawn where the report puts them.
TEST_F(ReportTest, PicturesFromFieldsAndFilesAreDrawn)
{
    // Blue for the file against the red picture that the fixture stores in row 1: if the two
    // sources were swapped, the colours would tell.
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // The picture lies in the report's folder, and the report names it without a path.
    blue.save(path(QStringLiteral("logo.png")));
    writeReport(QStringLiteral("fotos.kqr"), R"({
      "page": {"size": "A4", "margins": [10, 10, 10, 10]},
      "data": {"from": "VENTAS"},
      "bands": [{"band": "details", "height": 30, "items": [
        {"picture": "{VENTAS.FOTO}", "at": [50, 0, 20, 20]},
        {"picture": "logo.png", "at": [100, 0, 20, 20]}]}]})");
    PrintRequest r = request(QStringLiteral("fotos"));
    // Row 1 is the only one with a picture in FOTO. One row also means a single details band at
    // the top of the page, which the sampled points rely on.
    r.selection = QStringLiteral("{VENTAS.ID} = 1");
    renderTo(r, 31, path(QStringLiteral("fotos.pdf")));
    const QImage page = pdfPage(path(QStringLiteral("fotos.pdf")), 1, 50);
    ASSERT_FALSE(page.isNull());
    // Turns millimetres from the corner of the sheet into pixels at 50 dots per inch: 70 mm is 70
    // / 25.4 × 50 = 137.8, so pixel 138. Positions in the report count from the margins, so 10 mm
    // must be added to them here.
    const auto at = [&](double xMm, double yMm) {
        return page.pixelColor(qRound(xMm / 25.4 * 50), qRound(yMm / 25.4 * 50));
    };
    // With the margin, the field's picture covers 60 to 80 mm across and the file's 110 to 130,
    // both 10 to 30 mm down, so 70, 20 and 120, 20 are their centres. The point at 90 mm lies
    // between them and must stay blank.
    EXPECT_GT(at(70, 20).red(), 200);
    EXPECT_LT(at(70, 20).blue(), 60);
    EXPECT_GT(at(120, 20).blue(), 200);
    EXPECT_LT(at(120, 20).red(), 60);
    EXPECT_EQ(at(90, 20), QColor(Qt::white));
}

// A sub-report prints, for each main row, the rows whose linked field matches; an empty slot
// prints nothing.
TEST_F(ReportTest, SubreportIsLinkedByFields)
{
    writeReport(QStringLiteral("clientes.kqr"), R"({
      "data": {"from": "CLIENTES", "sort": ["+{CLIENTES.CODIGO}"]},
      "bands": [{"band": "details", "height": 8, "items": [
        {"text": "Cliente {CLIENTES.NOMBRE}", "at": [0, 0, 100, 6]},
        {"subreport": 1, "at": [10, 7, 150, 0], "links": [["{CLIENTES.CODIGO}", "{VENTAS.CLIENTE}"]]},
        {"subreport": 2, "at": [10, 7, 150, 0], "links": [["{CLIENTES.CODIGO}", "{VENTAS.CLIENTE}"]]}
      ]}]})");
    // The `when` hides the rows above 4 but does not take them out of the sum. C1 prints sales 1
    // and 3, yet its subtotal covers all 30 odd rows, 1000 + 29 × 10.5 = 1304.50; C2's covers the
    // 30 even ones, 30 × 10.5 = 315.
    writeReport(QStringLiteral("VentasCliente.kqr"), R"({
      "data": {"from": "VENTAS", "sort": ["+{VENTAS.ID}"]},
      "formulas": {"Pie": "?"},
      "bands": [
        {"band": "details", "height": 5, "when": "{VENTAS.ID} <= 4", "items": [
          {"text": "venta {VENTAS.ID}", "at": [0, 0, 50, 5]}]},
        {"band": "reportFooter", "height": 6, "items": [
          {"text": "{@Pie}", "at": [0, 0, 40, 5]},
          {"sum": "{VENTAS.IMPORTE}", "at": [40, 0, 40, 5], "format": {"decimals": 2}}]}]})");
    PrintRequest r = request(QStringLiteral("clientes"));
    // Slots count from 1: "subreport": 1 is VentasCliente, and slot 2 is empty although it is
    // linked in the same way. No item of the report uses the third entry.
    r.subreports = {QStringLiteral("VentasCliente"), QString(), QString()};
    // Only the sub-report declares Pie. The caller's formula has to reach it there, and its
    // absence from the main report must not count as an unknown formula.
    r.callFormulas = {QStringLiteral("Pie = 'Subtotal'")};
    renderTo(r, 31, path(QStringLiteral("sub.pdf")));
    const QString text = squeezed(pdfText(path(QStringLiteral("sub.pdf"))));
    // Carla has no sales, but her sub-report still prints its footer, with a sum of 0,00. The text
    // is matched in one piece, so anything printed for the empty slot between two customers would
    // break the match.
    const QString expected = QStringLiteral(
        "Cliente Ana Pérez venta 1 venta 3 Subtotal 1.304,50 Cliente Bruno D'Angelo venta 2 "
        "venta 4 Subtotal 315,00 Cliente Carla Sin Ventas Subtotal 0,00");
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();
}

// Part of a field's text prints and is tested by `when`; a sum with a base prints the base
// less the sum.
TEST_F(ReportTest, PartsOfAFieldAndABaseLessASum)
{
    // A part is given by its start, counted from 1, and its length: of 'C1', [1,1] is 'C' and
    // [2,1] is '1'. The base in "from" is the value of the last row, not a sum: the two rows are
    // worth 1000 and 10.5, so the footer prints 10.5 - 1010.5 = -1000. The first row's value would
    // give -10.50.
    writeReport(QStringLiteral("partes.kqr"), R"({
      "data": {"from": "VENTAS", "sort": ["+{VENTAS.ID}"]},
      "bands": [
        {"band": "details", "height": 5, "when": "{VENTAS.CLIENTE[1,1]} = 'C'", "items": [
          {"text": "cliente {VENTAS.CLIENTE[2,1]} venta {VENTAS.ID}", "at": [0, 0, 80, 5]},
          {"text": "uno", "at": [80, 0, 20, 5], "when": "{VENTAS.CLIENTE[2]} = '1'"}]},
        {"band": "reportFooter", "height": 6, "items": [
          {"text": "resto", "at": [0, 0, 30, 5]},
          {"sum": "{VENTAS.IMPORTE}", "from": "{VENTAS.IMPORTE}", "at": [30, 0, 40, 5],
           "format": {"decimals": 2}}]}]})");
    PrintRequest r = request(QStringLiteral("partes"));
    r.selection = QStringLiteral("{VENTAS.ID} <= 2");
    renderTo(r, 31, path(QStringLiteral("partes.pdf")));
    const QString text = squeezed(pdfText(path(QStringLiteral("partes.pdf"))));
    EXPECT_TRUE(text.contains(u"cliente 1 venta 1 uno cliente 2 venta 2 resto -1.000,00"))
        << text.toStdString();
}

// HTML and the spreadsheet read back by other programs; RTF as text runs.
TEST_F(ReportTest, HtmlSpreadsheetAndRtfReadBack)
{
    writeReport(QStringLiteral("ventas.kqr"), salesReport());
    PrintRequest r = request(QStringLiteral("ventas"));
    // The angle brackets exercise the escaping: left raw in the HTML, <S.A.> would be parsed as a
    // tag and vanish from the text.
    r.callFormulas = {QStringLiteral("Empresa = 'D'Angelo <S.A.>'")};
    renderTo(r, 22, path(QStringLiteral("v.htm")));
    renderTo(r, 25, path(QStringLiteral("v.xls")));
    renderTo(r, 15, path(QStringLiteral("v.rtf")));

    // HTMLParser decodes the entities and hands over the text between tags. Joined with a bar,
    // neighbouring cells stay apart, so the checks also see where one ends.
    const QString html = python(QStringLiteral(R"(
import sys, html.parser
class P(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(); self.t = []
    def handle_data(self, d):
        if d.strip(): self.t.append(d.strip())
p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); print('|'.join(p.t))
)"),
                                {path(QStringLiteral("v.htm"))});
    EXPECT_TRUE(html.contains(u"D'Angelo <S.A.> - Ventas del mes|"));
    EXPECT_TRUE(html.contains(u"Total general|60|1.619,50"));
    EXPECT_TRUE(html.contains(u"Página 2 de 2"));

    // The file has an .xls name but XLSX content, and openpyxl goes by the extension, hence the
    // copy. The prefix n: or s: tells a cell that holds a real number from one that holds text;
    // empty cells are dropped.
    const QString sheet = python(QStringLiteral(R"(
import sys, shutil, tempfile, openpyxl
copy = tempfile.mkdtemp() + '/v.xlsx'
shutil.copy(sys.argv[1], copy)
ws = openpyxl.load_workbook(copy).active
for row in ws.iter_rows(values_only=True):
    print('|'.join(('n:' if isinstance(v, (int, float)) else 's:') + str(v)
                   for v in row if v is not None))
)"),
                                 {path(QStringLiteral("v.xls"))});
    const QStringList rows = sheet.split(u'\n', Qt::SkipEmptyParts);
    // value(0) gives an empty string when there are no rows, so an empty sheet fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(rows.value(0), QStringLiteral("s:D'Angelo <S.A.> - Ventas del mes"));
    // Amounts are stored as numbers, 1000 and not 1.000,00, while dates are stored as text in
    // their printed form.
    EXPECT_TRUE(rows.contains(QStringLiteral("n:1|s:Ana Pérez|s:02/03/2024|n:1000")))
        << sheet.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("s:Total general|n:60|n:1619.5")));
    EXPECT_FALSE(sheet.contains(u"Página")); // page footers stay out of the sheet

    QFile rtf(path(QStringLiteral("v.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    const QByteArray rtfText = rtf.readAll();
    EXPECT_TRUE(rtfText.startsWith("{\\rtf1\\ansi"));
    // RTF sizes are in half points, so fs18 is 9 point. Each item sits in a group of its own,
    // which ends the bold of the label before the next item begins; tabs part the items and the
    // row closes the paragraph.
    EXPECT_TRUE(rtfText.contains("{\\fs18\\b Total general}\\tab {\\fs18 60}\\tab {\\fs18 "
                                 "1.619,50}\\par}"));
    // RTF writes a character beyond ASCII as its decimal code, 233 for é, followed by a question
    // mark for readers that cannot show it.
    EXPECT_TRUE(rtfText.contains("Ana P\\u233?rez"));
    EXPECT_TRUE(rtfText.contains("\\page"));
}

// Our document keeps the pages; a later print exports it without the database.
TEST_F(ReportTest, SavedDocumentExportsLater)
{
    writeReport(QStringLiteral("ventas.kqr"), salesReport());
    PrintRequest r = request(QStringLiteral("ventas"));
    r.callFormulas = {QStringLiteral("Empresa = 'Casa'")};
    // The direct print is the reference that the later export is compared with.
    renderTo(r, 31, path(QStringLiteral("directo.pdf")));
    renderTo(r, 7, path(QStringLiteral("guardado.RPT")));

    // The saved document is asked for by its full path instead of a name in the report folder.
    PrintRequest later = request(path(QStringLiteral("guardado.RPT")));
    // With an empty connection, the pages can only come from the saved file.
    later.connection = ado::Connection();
    // The count is 0 although pages are exported, so for a saved document the result of renderTo
    // does not tell its length.
    EXPECT_EQ(renderTo(later, 31, path(QStringLiteral("despues.pdf"))), 0);
    // The texts are compared without squeezing, so line and page breaks have to agree as well.
    EXPECT_EQ(pdfText(path(QStringLiteral("despues.pdf"))),
              pdfText(path(QStringLiteral("directo.pdf"))));
}

// Every failure names its cause and happens before any output exists.
TEST_F(ReportTest, FailuresAreClearAndLeaveNoOutput)
{
    writeReport(QStringLiteral("ventas.kqr"), salesReport());
    // The bad bytes sit in row 55, behind 54 rows without this fault. The badblob error must still
    // come before the file exists, not when the page with that row is reached.
    QByteArray badPicture = "not a picture";
    tdb.exec(QStringLiteral("UPDATE VENTAS SET FOTO = X'%1' WHERE ID = 55")
                 .arg(QString::fromLatin1(badPicture.toHex())));
    // The quoted field occurs once in the sales report, as the text of the customer column. The
    // replacement may carry more than a value: the picture cases close the text item and open a
    // picture item, which takes over the "at" that followed the field. The parameter is a copy
    // because replace() edits in place.
    const auto variant = [](QByteArray from, const char *what) {
        return from.replace("\"{CLIENTES.NOMBRE}\"", what);
    };
    // A rest's rounding read apart only where it is kept apart.
    const auto totals = [](const char *rest) {
        // Adds a "totals" object just before "bands": S is a plain sum and R is whatever the case
        // gives. `rest` is a complete object, and the brace after it closes "totals", so a case
        // can append further totals, as lessinacircle does with T.
        const QByteArray named = QByteArray("\"totals\": {\"S\": {\"sum\": \"{VENTAS.IMPORTE}\"},"
                                            " \"R\": ")
                                 + rest + QByteArray("}, \"bands\"");
        return salesReport().replace("\"bands\"", named);
    };
    // Puts R in the customer column, so that an item on the page really reads it.
    const auto printed = [&](const QByteArray &from) { return variant(from, "\"{Total.R}\""); };
    struct Case
    {
        // Serves as the report's name, the output's name and the trace label, so it must be unique
        // among the cases.
        const char *name;
        // Empty when no report file is to be written, which is how the "missing" case gets its
        // error.
        QByteArray json;
        QStringList callFormulas;
        QString selection;
        int error;
        // A piece of the error's description that names the culprit, in the words the user reads.
        const char *mentions;
    };
    // The foldedpart and twoways cases declare R without printing it: a contradictory definition
    // is refused even when nothing on the page reads the total.
    const Case cases[] = {
        {"missing", {}, {}, {}, report::ErrReportNotFound, "missing"},
        {"nocolumn", variant(salesReport(), "\"{CLIENTES.NOEXISTE}\""), {}, {},
         report::ErrUnknownField, "{CLIENTES.NOEXISTE}"},
        {"notable", variant(salesReport(), "\"{OTRA.NOMBRE}\""), {}, {}, report::ErrUnknownField,
         "{OTRA.NOMBRE}"},
        {"selection", salesReport(), {}, QStringLiteral("{OTRA.X} = 'a'"),
         report::ErrUnknownField, "{OTRA.X}"},
        {"badselection", salesReport(), {}, QStringLiteral("{VENTAS.ID} = "),
         report::ErrBadSelection, "selección"},
        {"partselection", salesReport(), {}, QStringLiteral("{VENTAS.GRUPO[1,1]} = 'A'"),
         report::ErrBadSelection, "parte del campo {VENTAS.GRUPO}"},
        {"noformula", salesReport(), {QStringLiteral("Nada = 'x'")}, {},
         report::ErrUnknownFormula, "Nada"},
        {"undeclared", variant(salesReport(), "\"{@Nada}\""), {}, {}, report::ErrUnknownFormula,
         "{@Nada}"},
        {"nofile", variant(salesReport(), "\"x\", \"at\": [15, 0, 70, 5]}, {\"picture\": \"falta.png\""),
         {}, {}, report::ErrBadPicture, "falta.png"},
        {"badblob",
         variant(salesReport(), "\"x\", \"at\": [15, 0, 70, 5]}, {\"picture\": \"{VENTAS.FOTO}\""), {},
         {}, report::ErrBadPicture, "{VENTAS.FOTO}"},
        {"badjson", "{\"data\": {\"from\": \"VENTAS\"},\n \"bands\": [}", {}, {},
         report::ErrBadReportFile, "línea 2"},
        {"foldedpart",
         totals(R"({"from": "{VENTAS.IMPORTE}", "less": ["S"], "roundingInto": ["S"], "part": "rounding"})"),
         {}, {}, report::ErrBadReportFile, "el total R: \"part\" va con \"roundingOf\""},
        {"twoways",
         totals(R"({"from": "{VENTAS.IMPORTE}", "less": ["S"], "roundingInto": ["S"], "roundingOf": ["S"]})"),
         {}, {}, report::ErrBadReportFile, "\"roundingInto\" o \"roundingOf\""},
        // Every name a total gives must be a total, and a total read on the page must not reach
        // itself through what it takes off.
        {"lessunknown", printed(totals(R"({"from": "{VENTAS.IMPORTE}", "less": ["S", "X"]})")), {},
         {}, report::ErrBadReportFile, "el total R resta X, que no es un total"},
        {"roundingintounknown",
         printed(totals(R"({"from": "{VENTAS.IMPORTE}", "less": ["S"], "roundingInto": ["X"]})")),
         {}, {}, report::ErrBadReportFile, "\"roundingInto\" nombra X"},
        {"roundingofunknown",
         printed(totals(R"({"from": "{VENTAS.IMPORTE}", "less": ["S"], "roundingOf": ["X"]})")),
         {}, {}, report::ErrBadReportFile, "el total R redondea X, que no es un total"},
        {"lessitself", printed(totals(R"({"from": "{VENTAS.IMPORTE}", "less": ["S", "R"]})")), {},
         {}, report::ErrBadReportFile, "el total R se resta a sí mismo"},
        {"lessinacircle",
         printed(totals(R"({"from": "{VENTAS.IMPORTE}", "less": ["T"]}, "T": {"from": "{VENTAS.IMPORTE}", "less": ["R"]})")),
         {}, {}, report::ErrBadReportFile, "se resta a sí mismo"},
        {"unknownonpage", variant(salesReport(), "\"{Total.X}\""), {}, {},
         report::ErrUnknownField, "{Total.X}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.json.isEmpty())
            writeReport(QString::fromUtf8(c.name) + QStringLiteral(".kqr"), c.json);
        PrintRequest r = request(QString::fromUtf8(c.name));
        r.callFormulas = c.callFormulas;
        r.selection = c.selection;
        // Each case has an output of its own, so the check for a left-over file cannot be upset by
        // another case.
        const QString out = path(QString::fromUtf8(c.name) + QStringLiteral(".pdf"));
        try {
            renderTo(r, 31, out);
            // Getting here means that the print went through. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "printed";
        } catch (const ado::Exception &e) {
            EXPECT_EQ(e.number(), c.error) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.mentions)))
                << e.description().toStdString();
        }
        EXPECT_FALSE(QFile::exists(out));
    }
}

// A rate's total rounded to cents; what a base leaves beyond its totals is their rounding when
// it is within a cent a rate, and goes into them; a base read without its sign; a price with
// the decimals it carries.
TEST_F(ReportTest, RoundingBetweenTotalsUnsignedBaseAndDecimalsCarried)
{
    // Each line repeats its document's TOTAL, so a total that starts "from" it takes the value of
    // one row: adding them up would give 108.99 for D1 instead of 36.33. D3 has a negative TOTAL
    // for the unsigned base, and a line at rate 0 that must stay out of the IVA.
    tdb.exec(QStringLiteral(
        "CREATE TABLE LINEAS (ID INTEGER PRIMARY KEY, DOC VARCHAR(5) COLLATE CI_AS,"
        " NETO MONEY, TASA FLOAT, TOTAL MONEY, PRECIO VARCHAR(20) COLLATE CI_AS);"
        "INSERT INTO LINEAS VALUES (1, 'D1', 10.01, 21, 36.33, '10,0100'),"
        " (2, 'D1', 10.01, 21, 36.33, '10,0100'), (3, 'D1', 10.01, 21, 36.33, '10,0100'),"
        " (4, 'D2', 10.01, 21, 36.34, '0,1234'), (5, 'D2', 10.01, 21, 36.34, '0,1230'),"
        " (6, 'D2', 10.01, 21, 36.34, '3'),"
        " (7, 'D3', 100, 21, -201, '100,0000'), (8, 'D3', 50, 0, -201, '50')"));
    // In D1 the net is 30.03 and the IVA 6.3063, rounded to 6.31. 36.33 - 30.03 - 6.31 leaves
    // -0.01, which goes into the IVA and makes it 6.30. D2 leaves nothing. In D3, 201 - 150 - 21
    // leaves 30, far more than a cent, so it prints as "otros".
    writeReport(QStringLiteral("redondeo.kqr"), R"({
      "data": {"from": "LINEAS", "sort": ["+{LINEAS.ID}"]},
      "totals": {
        "Neto": {"sum": "{LINEAS.NETO}"},
        "IVA": {"sum": "{LINEAS.NETO}", "where": "{LINEAS.TASA} = 21", "rate": 21, "round": 2},
        "Otros": {"from": "{LINEAS.TOTAL}", "unsigned": true, "less": ["Neto", "IVA"],
                  "roundingInto": ["IVA"]}},
      "groups": ["{LINEAS.DOC}"],
      "bands": [
        {"band": "details", "height": 5, "items": [
          {"text": "precio {LINEAS.PRECIO}", "at": [0, 0, 60, 5],
           "format": {"decimals": 2, "maxDecimals": 6}}]},
        {"band": "groupFooter", "group": 1, "height": 5, "items": [
          {"text": "{LINEAS.DOC} IVA {Total.IVA}", "at": [0, 0, 60, 5], "format": {"decimals": 2}},
          {"text": "otros {Total.Otros}", "at": [60, 0, 40, 5], "format": {"decimals": 2},
           "when": "{Total.Otros} <> 0"},
          {"text": "total {LINEAS.TOTAL}", "at": [100, 0, 40, 5],
           "format": {"decimals": 2, "unsigned": true}}]}]})");
    renderTo(request(QStringLiteral("redondeo")), 31, path(QStringLiteral("redondeo.pdf")));
    const QString text = squeezed(pdfText(path(QStringLiteral("redondeo.pdf"))));
    // Prices print at least 2 and at most 6 decimals, without needless zeros: '10,0100' gives
    // 10,01, '0,1230' gives 0,123 and '3' gives 3,00. In D1 and D2 "total" follows the IVA
    // directly, which also proves that "otros" stayed hidden.
    for (const char *expected :
         {"precio 10,01 precio 10,01 precio 10,01 D1 IVA 6,30 total 36,33",
          "precio 0,1234 precio 0,123 precio 3,00 D2 IVA 6,31 total 36,34",
          "precio 100,00 precio 50,00 D3 IVA 21,00 otros 30,00 total 201,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
}

// Only a cent per rate is rounding: it goes into the rates a cent each, or, told apart, reads
// as rounding of its own; more is the rest as it is, a small perception over many rows or a
// negative fault of the data.
TEST_F(ReportTest, RoundingIsACentPerRateAndAnyOtherRestIsWhatItIs)
{
    tdb.exec(QStringLiteral("CREATE TABLE LINEAS (ID INTEGER PRIMARY KEY, DOC VARCHAR(5) COLLATE"
                            " CI_AS, NETO MONEY, TASA FLOAT, TOTAL MONEY)"));
    // The allowance counts only the rates a document really has. E2 has two, so its rest of 0.02
    // is rounding and each rate takes a cent. E5 leaves the same 0.02 with one rate, the other
    // being zero, so it stays in "otros".
    const struct
    {
        const char *doc;
        // The "largest" rate that takes a single cent is the one with the largest amount, not the
        // highest percentage: in E7 the 10.5 % of 100 is 10.50 against 2.10 at 21 %, so the cent
        // makes it 10.51.
        std::vector<std::pair<double, double>> lineas; // net, rate
        double total;
        // The expected start of the group's line. E2 and E3 stop after "otros", so the totals kept
        // apart are not checked for them.
        const char *impreso;
    } casos[] = {
        {"E1", std::vector<std::pair<double, double>>(20, {10, 21}), 242.08,
         "E1 iva21 42,00 iva105 0,00 otros 0,08 aparte 0,08 0,00"},
        {"E2", {{100, 21}, {100, 10.5}}, 231.52, "E2 iva21 21,01 iva105 10,51 otros 0,00"},
        {"E3", {{100, 21}}, 115, "E3 iva21 21,00 iva105 0,00 otros -6,00"},
        {"E4", {{10.01, 21}, {10.01, 21}, {10.01, 21}}, 36.33,
         "E4 iva21 6,30 iva105 0,00 otros 0,00 aparte 0,00 -0,01"},
        {"E5", {{10.01, 21}, {10.01, 21}, {10.01, 21}}, 36.36,
         "E5 iva21 6,31 iva105 0,00 otros 0,02 aparte 0,02 0,00"},
        // One cent between two rates goes to the largest, whichever the file names first.
        {"E6", {{100, 21}, {50, 10.5}}, 176.26,
         "E6 iva21 21,01 iva105 5,25 otros 0,00 aparte 0,00 0,01"},
        {"E7", {{10, 21}, {100, 10.5}}, 122.61,
         "E7 iva21 2,10 iva105 10,51 otros 0,00 aparte 0,00 0,01"},
        // A rounding below zero takes a cent off each.
        {"E8", {{100, 21}, {100, 10.5}}, 231.48,
         "E8 iva21 20,99 iva105 10,49 otros 0,00 aparte 0,00 -0,02"},
    };
    int id = 0;
    // The numbering runs on through all the cases, so sorting by ID keeps the lines of a document
    // together, as the grouping by DOC needs. arg() writes a double with a decimal point and six
    // significant digits, enough for these amounts; a larger total with cents could lose some.
    for (const auto &c : casos)
        for (const auto &[neto, tasa] : c.lineas)
            tdb.exec(QStringLiteral("INSERT INTO LINEAS VALUES (%1, '%2', %3, %4, %5)")
                         .arg(++id)
                         .arg(QString::fromUtf8(c.doc))
                         .arg(neto)
                         .arg(tasa)
                         .arg(c.total));
    // Otros and the two apart totals start from the same rest. Otros puts the rounding into the
    // rates, while "roundingOf" only splits it off: Aparte shows what is not rounding and
    // RedondeoAparte the rounding. Both work on the rates before Otros changes them. In E4, 36.33
    // - 30.03 - 6.31 = -0.01 is the rounding, although the line prints 6.30; taken from that, it
    // would be 0.
    writeReport(QStringLiteral("resto.kqr"), R"({
      "data": {"from": "LINEAS", "sort": ["+{LINEAS.ID}"]},
      "totals": {
        "Neto": {"sum": "{LINEAS.NETO}"},
        "IVA21": {"sum": "{LINEAS.NETO}", "where": "{LINEAS.TASA} = 21", "rate": 21, "round": 2},
        "IVA105": {"sum": "{LINEAS.NETO}", "where": "{LINEAS.TASA} = 10.5", "rate": 10.5, "round": 2},
        "Otros": {"from": "{LINEAS.TOTAL}", "less": ["Neto", "IVA21", "IVA105"],
                  "roundingInto": ["IVA21", "IVA105"]},
        "Aparte": {"from": "{LINEAS.TOTAL}", "less": ["Neto", "IVA21", "IVA105"],
                   "roundingOf": ["IVA21", "IVA105"]},
        "RedondeoAparte": {"from": "{LINEAS.TOTAL}", "less": ["Neto", "IVA21", "IVA105"],
                           "roundingOf": ["IVA21", "IVA105"], "part": "rounding"}},
      "groups": ["{LINEAS.DOC}"],
      "bands": [
        {"band": "groupFooter", "group": 1, "height": 5, "items": [
          {"text": "{LINEAS.DOC} iva21 {Total.IVA21} iva105 {Total.IVA105} otros {Total.Otros} aparte {Total.Aparte} {Total.RedondeoAparte}",
           "at": [0, 0, 190, 5], "format": {"decimals": 2}}]}]})");
    renderTo(request(QStringLiteral("resto")), 31, path(QStringLiteral("resto.pdf")));
    const QString text = squeezed(pdfText(path(QStringLiteral("resto.pdf"))));
    for (const auto &c : casos)
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.impreso))) << c.impreso << "\n"
                                                                 << text.toStdString();
}

// A page broken inside a group carries the group's running sum at its foot and at the head of
// the next page; a page that ends the group carries nothing.
TEST_F(ReportTest, PagesCarryTheGroupsRunningSum)
{
    writeReport(QStringLiteral("transporte.kqr"), R"({
      "data": {"from": "VENTAS", "sort": ["+{VENTAS.ID}"]},
      "groups": ["{VENTAS.GRUPO}"],
      "bands": [
        {"band": "pageHeader", "carry": true, "height": 6, "items": [
          {"text": "viene", "at": [0, 0, 30, 5]},
          {"sum": "{VENTAS.IMPORTE}", "at": [30, 0, 40, 5], "format": {"decimals": 2}}]},
        {"band": "details", "height": 9, "items": [
          {"text": "venta {VENTAS.ID}", "at": [0, 0, 30, 5]},
          {"text": "{VENTAS.IMPORTE}", "at": [30, 0, 40, 5], "format": {"decimals": 2}}]},
        {"band": "groupFooter", "group": 1, "height": 6, "newPageAfter": true, "items": [
          {"text": "grupo {VENTAS.GRUPO}", "at": [0, 0, 30, 5]},
          {"sum": "{VENTAS.IMPORTE}", "at": [30, 0, 40, 5], "format": {"decimals": 2}}]},
        {"band": "pageFooter", "carry": true, "height": 6, "items": [
          {"text": "va", "at": [0, 0, 30, 5]},
          {"sum": "{VENTAS.IMPORTE}", "at": [30, 0, 40, 5], "format": {"decimals": 2}}]}]})");
    renderTo(request(QStringLiteral("transporte")), 31, path(QStringLiteral("transporte.pdf")));
    const QString text = pdfText(path(QStringLiteral("transporte.pdf")));
    // pdftotext ends a page with a form feed, so the empty piece after the last one is dropped.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    // The 35 details of group A take 35 × 9 = 315 mm, more than an A4 sheet is high, and
    // newPageAfter starts group B on a new page, hence three pages or more.
    ASSERT_GE(pages.size(), 3) << text.toStdString();
    const QRegularExpression amount(QStringLiteral("(venta \\d+|viene|va|grupo \\w)\\s+([\\d.]+,\\d\\d)"));
    const auto number = [](QString t) { return t.remove(u'.').replace(u',', u'.').toDouble(); };
    // What the page before handed on; -1 stands for nothing carried, which differs from a carried
    // sum of zero.
    double carried = -1;
    for (const QString &page : pages) {
        double in = -1, lines = 0, out = -1, group = -1;
        for (auto it = amount.globalMatch(page); it.hasNext();) {
            const auto m = it.next();
            const QString label = m.captured(1);
            if (label == u"viene")
                in = number(m.captured(2));
            else if (label == u"va")
                out = number(m.captured(2));
            else if (label.startsWith(u"grupo"))
                group = number(m.captured(2));
            else
                lines += number(m.captured(2));
        }
        // On the first page, and after a page that ended its group, both sides are -1, so a
        // "viene" line there would fail as surely as a wrong amount.
        EXPECT_DOUBLE_EQ(in, carried) << page.toStdString();
        EXPECT_NE(out < 0, group < 0) << "a page either ends its group or carries it on";
        // The carried sum counts from the start of the group, not of the page, so what came in
        // plus this page's sales must equal what goes out or, where the group ends, its total.
        EXPECT_DOUBLE_EQ(qMax(in, 0.0) + lines, out >= 0 ? out : group) << page.toStdString();
        carried = out;
    }
}
