#include "platform/text/textfile.h"

#include "tests/support/printers.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>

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
    EXPECT_EQ(readAll(path("a.txt")), QByteArray("S\xED\r\nA\xF1o \x80 \xF1\xD1\r\n\r\n"));
    bool ok = false;
    EXPECT_EQ(readLines(path("a.txt"), &ok), lines);
    EXPECT_TRUE(ok);
}

TEST_F(TextFile, ReadsEveryKindOfLineEnd)
{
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
    EXPECT_FALSE(appendLine(path("no/such/folder/log.txt"), QStringLiteral("x")));
}

TEST_F(TextFile, FailedAppendLeavesNoHalfLine)
{
    writeAll(path("log.txt"), "uno\r\n");
    {
        const FileSizeLimit limit(8);
        EXPECT_FALSE(appendLine(path("log.txt"), QStringLiteral("una línea larga")));
    }
    EXPECT_EQ(readAll(path("log.txt")), QByteArray("uno\r\n"));
}

TEST_F(TextFile, TextIsWrittenAsGiven)
{
    ASSERT_TRUE(writeText(path("p.html"), QStringLiteral("<p>Peña</p>\n<br>")));
    EXPECT_EQ(readAll(path("p.html")), QByteArray("<p>Pe\xF1" "a</p>\n<br>"));
    EXPECT_EQ(readText(path("p.html")), QStringLiteral("<p>Peña</p>\n<br>"));
}

TEST_F(TextFile, CharactersOutsideWindows1252BecomeQuestionMarks)
{
    // Not 0x1A, the mark Windows programs read as the end of a text file.
    EXPECT_EQ(toWindows1252(QStringLiteral("Ő€ž😀x")), QByteArray("?\x80\x9E?x"));
    EXPECT_EQ(fromWindows1252(QByteArray("\x80\x9E\xE1")), QStringLiteral("€žá"));
}

TEST_F(TextFile, FailedRewriteKeepsTheOldFile)
{
    const QByteArray old("viejo\r\n");
    writeAll(path("b.txt"), old);
    {
        const FileSizeLimit limit(64);
        EXPECT_FALSE(writeLines(path("b.txt"), QStringList(20, QStringLiteral("nuevo"))));
    }
    EXPECT_EQ(readAll(path("b.txt")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("b.txt")});

    EXPECT_FALSE(writeLines(path("no/such/folder/b.txt"), {QStringLiteral("x")}));
}
