/*
 * Checks lookups that find a file whatever the letter case of the name asked for, and that give
 * back the spelling on disk. An exact match is preferred, and a name that is not found comes back
 * as the caller wrote it. Each test gets a fresh temporary folder filled by SetUp, and at() builds
 * the expected full path inside it.
 */
#include "platform/text/findfile.h"

#include "tests/support/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using text::findFileNoCase;
using text::resolvePathNoCase;

namespace {
class FindFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("Thumbs0"));
        // The last two names differ only in case, so they are two files only on a file system that
        // tells case apart.
        for (const char *name : {"CONSULTAS.XQJ", "Zq418mt.INI", "Thumbs0/Foto.JPG", "a.txt",
                                 "A.TXT"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString at(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};
} // namespace

TEST_F(FindFile, FindsWhateverTheLetterCase)
{
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("consultas.xqj")), at("CONSULTAS.XQJ"));
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("ZQ418MT.ini")), at("Zq418mt.INI"));
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("thumbs0/foto.jpg")),
              at("Thumbs0/Foto.JPG"));
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("thumbs0")), at("Thumbs0"));
}

TEST_F(FindFile, ExactSpellingWins)
{
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("a.txt")), at("a.txt"));
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("A.TXT")), at("A.TXT"));
}

TEST_F(FindFile, MissingKeepsTheCallersSpelling)
{
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("KQERR.LOG")), at("KQERR.LOG"));
    // The folder exists as Thumbs0, yet with the file missing its name also stays as the caller
    // wrote it.
    EXPECT_EQ(findFileNoCase(dir.path(), QStringLiteral("thumbs0/Nueva.jpg")),
              at("thumbs0/Nueva.jpg"));
}

TEST_F(FindFile, ResolvesWholePathsWithBackslashes)
{
    // Separators are mixed on purpose: forward slashes from dir.path(), then backslashes.
    QString windowsPath = dir.path() + QStringLiteral("\\THUMBS0\\foto.jpg");
    EXPECT_EQ(resolvePathNoCase(windowsPath), at("Thumbs0/Foto.JPG"));
    EXPECT_EQ(resolvePathNoCase(dir.path() + QStringLiteral("/consultas.XQJ")),
              at("CONSULTAS.XQJ"));
    EXPECT_EQ(resolvePathNoCase(dir.path() + QStringLiteral("/nuevo.txt")), at("nuevo.txt"));
}
