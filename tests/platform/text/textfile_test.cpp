/*
 * Checks text files kept in Windows-1252: whole texts, lists of lines, single appended lines, and
 * the conversion to and from that code page. Tests compare the raw bytes from readAll as well as
 * the decoded text, since an error made the same way in writing and reading would cancel out in a
 * round trip. Lines are written with CR LF, while reading accepts CR, LF or both together.
 * Failures are reported through the result or the ok flag.
 */
#include "platform/text/textfile.h"

#include "tests/support/printers.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace text;

namespace {

class TextFile : public ::testing::Test
{
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(TextFile, AccentsRoundTripByteForByte)
{
    const QStringList lines = {QStringLiteral("Sí"), QStringLiteral("Año € ñÑ"), QString()};
    ASSERT_TRUE(writeLines(path("a.txt"), lines));
    // Each accented letter and the euro sign take one byte. The empty last line still gets its own
    // CR LF, which is how it survives the reading below.
    EXPECT_EQ(readAll(path("a.txt")), QByteArray("S\xED\r\nA\xF1o \x80 \xF1\xD1\r\n\r\n"));
    bool ok = false;
    EXPECT_EQ(readLines(path("a.txt"), &ok), lines);
    EXPECT_TRUE(ok);
}

TEST_F(TextFile, ReadsEveryKindOfLineEnd)
{
    // A line end closes a line and does not open another, so "a\r\n" is one line, and an empty
    // file has none, while a lone line end is one empty line.
    const struct { QByteArray bytes; QStringList lines; } cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
        {"S\xED", {QStringLiteral("Sí")}},
    };
    for (const auto &c : cases) {
        writeAll(path("l.txt"), c.bytes);
        EXPECT_EQ(readLines(path("l.txt")), c.lines) << c.bytes.toStdString();
    }
}

TEST_F(TextFile, MissingFileReadsAsFailure)
{
    bool ok = true;
    EXPECT_TRUE(readLines(path("none.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_TRUE(readText(path("none.txt"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST_F(TextFile, AppendCreatesThenAdds)
{
    ASSERT_TRUE(appendLine(path("log.txt"), QStringLiteral("uno")));
    ASSERT_TRUE(appendLine(path("log.txt"), QStringLiteral("dós")));
    EXPECT_EQ(readAll(path("log.txt")), QByteArray("uno\r\nd\xF3s\r\n"));
    // The file is created when needed, but its folders are not.
    EXPECT_FALSE(appendLine(path("no/such/folder/log.txt"), QStringLiteral("x")));
}

TEST_F(TextFile, FailedAppendLeavesNoHalfLine)
{
    writeAll(path("log.txt"), "uno\r\n");
    {
        // The file holds 5 bytes, so a limit of 8 leaves room for only part of the new line. The
        // inner block ends the limit before the file is read back.
        const FileSizeLimit limit(8);
        EXPECT_FALSE(appendLine(path("log.txt"), QStringLiteral("una línea larga")));
    }
    EXPECT_EQ(readAll(path("log.txt")), QByteArray("uno\r\n"));
}

TEST_F(TextFile, TextIsWrittenAsGiven)
{
    ASSERT_TRUE(writeText(path("p.html"), QStringLiteral("<p>Peña</p>\n<br>")));
    // The literal is split after \xF1 because a hex escape takes in every hex digit that follows,
    // and "a" is one. The bare \n stays as it is, unlike the line ends of writeLines.
    EXPECT_EQ(readAll(path("p.html")), QByteArray("<p>Pe\xF1" "a</p>\n<br>"));
    EXPECT_EQ(readText(path("p.html")), QStringLiteral("<p>Peña</p>\n<br>"));
}

// The emoji takes two UTF-16 units in a QString but must give a single question mark.
TEST_F(TextFile, CharactersOutsideWindows1252BecomeQuestionMarks)
{
    // Not 0x1A, the mark Windows programs read as the end of a text file.
    EXPECT_EQ(toWindows1252(QStringLiteral("Ő€ž😀x")), QByteArray("?\x80\x9E?x"));
    EXPECT_EQ(fromWindows1252(QByteArray("\x80\x9E\xE1")), QStringLiteral("€žá"));
}

// Every byte reads as the code page's character (the WHATWG table; its undefined bytes as the
// C1 control of the same number), and as the system's converter reads it.
TEST(Windows1252, EveryByteReadsAsTheCodePage)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString read = fromWindows1252(all);
    // Must stop the test on failure, because the table below indexes up to position 255.
    ASSERT_EQ(read.size(), 256);
    EXPECT_EQ(read, QStringDecoder("windows-1252").decode(all));
    const struct
    {
        int byte;
        char16_t character;
    } table[] = {{0x00, 0x0000}, {0x41, u'A'},   {0x7F, 0x007F}, {0x80, 0x20AC},
                 {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x96, 0x2013},
                 {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xD1, u'Ñ'},   {0xFF, 0x00FF}};
    for (const auto &entry : table)
        EXPECT_EQ(read.at(entry.byte).unicode(), entry.character) << entry.byte;
    EXPECT_EQ(fromWindows1252(QByteArray()), QString());
}
