/*
 * Exercises the file of remembered column widths from both ends. GrabaAnchosConsulta rewrites it
 * with one table's widths, and lookup::readWidths lays the stored widths over a list of defaults
 * that the caller passes in. Each test makes its own TempProgramFolder, so the file is absent
 * until the test or the code under test writes it.
 */
#include "lookup/anchosconsulta.h"
#include "tests/support/testfiles.h"
#include "tests/support/programfolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
const char *const WidthFile = "CONSULTASLEN.XQJ";
} // namespace

TEST(AnchosConsulta, RewriteKeepsOtherLookupsInOrderAndPutsTheNewLineLast)
{
    TempProgramFolder folder;
    const QString path = folder.filePath(QString::fromLatin1(WidthFile));

    GrabaAnchosConsulta(QStringLiteral("A"), QStringLiteral("10|"));
    EXPECT_EQ(readAll(path), "\"A\",\"10|\"\r\n");

    // Both "A" and "a" are replaced by the one new line, since names match without regard to case.
    // The byte \xF1 must come through the rewrite unchanged.
    writeAll(path, "\"A\",\"1|\"\r\n\"B\",\"2|\"\r\n\"a\",\"3|\"\r\n\"Ca\xF1o\",\"4|\"\r\n");
    GrabaAnchosConsulta(QStringLiteral("A"), QStringLiteral("5.5|"));
    EXPECT_EQ(readAll(path), "\"B\",\"2|\"\r\n\"Ca\xF1o\",\"4|\"\r\n\"A\",\"5.5|\"\r\n");
}

TEST(AnchosConsulta, AFailedRewriteKeepsTheOldFile)
{
    TempProgramFolder folder;
    const QString path = folder.filePath(QString::fromLatin1(WidthFile));
    const QByteArray old = "\"B\",\"2|\"\r\n";
    writeAll(path, old);
    {
        // The new line alone takes 209 bytes, so a limit of 64 makes the write fail. The limit
        // ends with this block, before the file is read back.
        FileSizeLimit limit(64);
        GrabaAnchosConsulta(QStringLiteral("A"), QString(200, u'9') + u'|');
    }
    EXPECT_EQ(readAll(path), old);
    // No half-written second file may stay in the folder either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList(WidthFile));
}

TEST(AnchosConsulta, ReadingWidths)
{
    TempProgramFolder folder;
    QList<double> anchos = {1, 2, 3, 4, 5};
    lookup::readWidths(QStringLiteral("V_TA_X"), anchos);  // no file: nothing changes
    EXPECT_EQ(anchos, QList<double>({1, 2, 3, 4, 5}));

    // The first line has six widths for five columns, so the sixth is dropped. The second line
    // then replaces only the first three, and 1575,5 reads as 1575.5.
    writeAll(folder.filePath(QString::fromLatin1(WidthFile)),
             "\"V_TA_X\",\"9|9|9|9|9|9|\"\r\n"
             "\"v_ta_x\",\"1529.188|1575,5|659.4944|\"\r\n"
             "\"VT_MA_ARTICULOS\",\"100|200|\"\r\n"
             "\"CORTA\",\"7|\"\r\n"
             "\"CORTA\",\"8|8|\"\r\n");

    struct Case { const char *tabla; QList<double> expected; };
    const Case cases[] = {
        // The last line wins; columns beyond its widths keep what the earlier line gave.
        {"V_TA_X", {1529.188, 1575.5, 659.4944, 9, 9}},
        {"Stk_ma_articulos", {100, 200, 3, 4, 5}},
        // A line short of widths ends the reading: the later line is never seen.
        {"CORTA", {7, 2, 3, 4, 5}},
        {"OTRA", {1, 2, 3, 4, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tabla);
        QList<double> widths = {1, 2, 3, 4, 5};
        lookup::readWidths(QString::fromLatin1(c.tabla), widths);
        EXPECT_EQ(widths, c.expected);
    }
}
