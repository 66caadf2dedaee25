/*
 * Writes workbooks through the sheet classes into a fresh temporary folder, saves them as .xlsx
 * and reads the file back as JSON, so the checks are on the saved file and not on the objects in
 * memory. Cells come back keyed by address ("A1") and column widths by letter, while the writing
 * calls take row, then column, both from 1. Rows have to be written from top to bottom. The last
 * test goes through sheet::Application, where an OpenRecorder notes what would be opened.
 */
#include "platform/sheet/application.h"
#include "platform/sheet/workbook.h"
#include "tests/support/openrecorder.h"
#include "tests/support/printers.h"
#include "tests/support/testfiles.h"
#include "tests/support/xlsxread.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so no test sees another's files.
class WorkbookTest : public ::testing::Test
{
protected:
    // Lists plain files only, without folders or hidden files, as QDir::Hidden is not asked for.
    QStringList filesLeft() const { return QDir(dir.path()).entryList(QDir::Files); }
    // The name must be plain Latin-1: the bytes of a UTF-8 accent would each become a character of
    // their own.
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Deletes the folder and what is in it when the fixture goes.
    QTemporaryDir dir;
};

TEST_F(WorkbookTest, CellsAndStylesReadBackAsWritten)
{
    sheet::Workbook book(2, dir.path());
    sheet::Worksheet &s = book.activeSheet();
    s.setText(1, 1, QStringLiteral("Título"));
    // Red sits in the low byte here, so 255 is pure red and reads back as the ARGB text FFFF0000.
    s.setFontColour(1, 1, 255);
    s.setFontSize(1, 1, 16);
    s.setBold(1, 1);
    s.setFillIndex(1, 3, 5);     // a cell with a look and no value
    s.setBorders(1, 3);
    // A2 gets its format before its value and B2 after it; either order within the row must give
    // the same result.
    s.setNumberFormat(2, 1, QStringLiteral("#,##0.00"));
    s.setNumber(2, 1, 1234.5);
    s.setDateTime(2, 2, QDateTime(QDate(2024, 12, 31), QTime(10, 30, 15)));
    s.setNumberFormat(2, 2, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    s.setFormula(3, 1, QStringLiteral("=SUM(A2:A2)"));
    // Fatal on failure, since the rest of the test reads this file.
    ASSERT_TRUE(book.saveAs(path("libro.xlsx"), nullptr));

    const QJsonObject w = readWorkbook(path("libro.xlsx"));
    ASSERT_FALSE(w.contains(QStringLiteral("error"))) << w.value("error").toString().toStdString();
    EXPECT_EQ(w["sheets"].toArray(), QJsonArray({"Hoja1", "Hoja2"}));
    const QJsonObject c = w["cells"].toObject();
    EXPECT_EQ(c["A1"]["v"].toString(), QStringLiteral("Título"));
    EXPECT_EQ(c["A1"]["font"].toString(), QStringLiteral("FFFF0000"));
    EXPECT_EQ(c["A1"]["size"].toDouble(), 16);
    EXPECT_TRUE(c["A1"]["bold"].toBool());
    EXPECT_EQ(c["C1"]["fill"].toString(), QStringLiteral("FF0000FF"));
    EXPECT_EQ(c["C1"]["border"].toString(), QStringLiteral("thin"));
    EXPECT_EQ(c["A2"]["v"].toDouble(), 1234.5);
    EXPECT_EQ(c["A2"]["fmt"].toString(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(c["B2"]["v"].toString(), QStringLiteral("2024-12-31T10:30:15"));
    EXPECT_EQ(c["A3"]["v"].toString(), QStringLiteral("=SUM(A2:A2)"));
    // The book is still alive here, so its working files must be out of the folder by the end of
    // saveAs, not only when it is destroyed.
    EXPECT_EQ(filesLeft(), QStringList{QStringLiteral("libro.xlsx")});
}

// Rows stream to the file: an earlier row, a cell outside the sheet and a width the
// spreadsheet refuses are errors, and what was written before them stays.
TEST_F(WorkbookTest, RefusedCallsLeaveTheRestWhole)
{
    sheet::Workbook book(1, dir.path());
    sheet::Worksheet &s = book.activeSheet();
    s.setText(2, 1, QStringLiteral("dos"));
    s.setText(3, 1, QStringLiteral("tres"));
    // Row 3 has been started, so row 2 is closed even for a column it never used.
    EXPECT_THROW(s.setText(2, 2, QStringLiteral("tarde")), sheet::Error);
    EXPECT_THROW(s.setText(3, 0, QStringLiteral("x")), sheet::Error);
    EXPECT_THROW(s.setColumnFormat(0, QStringLiteral("dd/mm/yyyy")), sheet::Error);
    EXPECT_THROW(s.setColumnWidth(1, -1 / 90.0), sheet::Error);
    EXPECT_THROW(s.setColumnWidth(1, 256), sheet::Error);
    // Row 3 is still the current one, so it is the colour index 57 that is refused here.
    EXPECT_THROW(s.setFillIndex(3, 1, 57), sheet::Error);
    // Widths are not tied to the row order: this one is accepted after rows 2 and 3 were written.
    s.setColumnWidth(2, 16);
    ASSERT_TRUE(book.saveAs(path("libro.xlsx"), nullptr));

    const QJsonObject w = readWorkbook(path("libro.xlsx"));
    const QJsonObject c = w["cells"].toObject();
    EXPECT_EQ(c["A2"]["v"].toString(), QStringLiteral("dos"));
    EXPECT_EQ(c["A3"]["v"].toString(), QStringLiteral("tres"));
    EXPECT_FALSE(c.contains(QStringLiteral("B2")));
    EXPECT_EQ(w["widths"]["B"].toDouble(), 16);
    // Both widths tried on column A were refused, so it must have no width entry at all.
    EXPECT_FALSE(w["widths"].toObject().contains(QStringLiteral("A")));
}

// Fitting takes the widest cell at the time it is asked for, over widths set before it;
// a width set afterwards wins.
TEST_F(WorkbookTest, AutoFitFollowsTheContentsAtThatMoment)
{
    sheet::Workbook book(1, dir.path());
    sheet::Worksheet &s = book.activeSheet();
    s.setColumnWidth(1, 40);
    s.setColumnWidth(2, 40);
    s.setText(1, 1, QStringLiteral("corto"));
    s.setText(1, 2, QStringLiteral("un texto bastante más largo"));
    // At this point the widest texts are 5 characters in A and 27 in B.
    s.autoFit();
    s.setText(2, 1, QStringLiteral("un texto que llega después del ajuste y no cuenta"));
    s.setColumnWidth(3, 7);
    ASSERT_TRUE(book.saveAs(path("libro.xlsx"), nullptr));

    const QJsonObject leido = readWorkbook(path("libro.xlsx"));
    const QJsonObject widths = leido["widths"].toObject();
    // Neither the earlier width of 40 nor the 49-character text written after the fit may show in
    // A.
    EXPECT_LT(widths["A"].toDouble(), 10);
    EXPECT_GT(widths["B"].toDouble(), widths["A"].toDouble() + 15);
    EXPECT_LT(widths["B"].toDouble(), 40);
    EXPECT_EQ(widths["C"].toDouble(), 7);
}

// A column format covers the row still being built as well as later rows, so A1 changes although
// its number came first.
TEST_F(WorkbookTest, ColumnFormatReachesTheCellsWrittenAfterIt)
{
    sheet::Workbook book(1, dir.path());
    sheet::Worksheet &s = book.activeSheet();
    s.setNumber(1, 1, 45000);
    s.setColumnFormat(1, QStringLiteral("dd/mm/yyyy"));   // the row being built takes it too
    s.setNumber(2, 1, 45001);
    ASSERT_TRUE(book.saveAs(path("libro.xlsx"), nullptr));

    const QJsonObject leido = readWorkbook(path("libro.xlsx"));
    const QJsonObject c = leido["cells"].toObject();
    EXPECT_EQ(c["A1"]["fmt"].toString(), QStringLiteral("dd/mm/yyyy"));
    // The date format makes the reader return a date: day number 45001 is 16 March 2023.
    EXPECT_EQ(c["A2"]["v"].toString(), QStringLiteral("2023-03-16T00:00:00"));
}

TEST_F(WorkbookTest, SavingReplacesAFileAndReportsAFolderThatIsNotThere)
{
    // The old content is no workbook, so reading it back properly proves that it was replaced as a
    // whole.
    writeAll(path("viejo.xlsx"), "no es un libro");
    {
        sheet::Workbook book(1, dir.path());
        book.activeSheet().setText(1, 1, QStringLiteral("nuevo"));
        ASSERT_TRUE(book.saveAs(path("viejo.xlsx"), nullptr));
    }
    const QJsonObject viejo = readWorkbook(path("viejo.xlsx"));
    EXPECT_EQ(viejo["cells"]["A1"]["v"].toString(), QStringLiteral("nuevo"));

    sheet::Workbook book(1, dir.path());
    QString motivo;
    // The missing folder is not created: saving returns false and puts the reason in the string.
    EXPECT_FALSE(book.saveAs(path("no-existe/libro.xlsx"), &motivo));
    EXPECT_FALSE(motivo.isEmpty());
}

// Filling a workbook leaves no file by itself; show() on a visible application does, and hands
// that file to the desktop.
TEST_F(WorkbookTest, OnlyAShownOrSavedWorkbookLeavesAFile)
{
    OpenRecorder opened;
    {
        // The inner scope destroys the application before the folder is checked, so both Quit and
        // the destructor have run.
        sheet::Application app(dir.path());
        app.addWorkbook().activeSheet().setText(1, 1, QStringLiteral("descartado"));
        app.Quit();
    }
    EXPECT_TRUE(filesLeft().isEmpty());

    sheet::Application app(dir.path());
    app.addWorkbook().activeSheet().setText(1, 1, QStringLiteral("visto"));
    // Being hidden counts as success, so a true result does not mean that something was opened.
    EXPECT_TRUE(app.show(nullptr));   // hidden: nothing to show
    EXPECT_TRUE(opened.urls().isEmpty());
    app.Visible = true;
    QString motivo;
    EXPECT_TRUE(app.show(&motivo)) << motivo.toStdString();
    // Exactly one, so the hidden call before it added nothing; first() also needs the list not to
    // be empty.
    ASSERT_EQ(opened.targets().size(), 1);
    const QJsonObject visto = readWorkbook(opened.targets().first());
    EXPECT_EQ(visto["cells"]["A1"]["v"].toString(), QStringLiteral("visto"));

    sheet::Application sinVisor(dir.path());
    sinVisor.addWorkbook();
    sinVisor.Visible = true;
    // From here on the recorder reports that opening failed.
    opened.setResult(false);
    EXPECT_FALSE(sinVisor.show(&motivo));
    // The reason has to name the .xlsx file, so that the user can still find it.
    EXPECT_TRUE(motivo.contains(QStringLiteral(".xlsx"))) << motivo.toStdString();
}

} // namespace
