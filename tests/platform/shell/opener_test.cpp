/*
 * Checks how addresses, documents and programs are handed over. An OpenRecorder stands in for the
 * desktop: it notes each target and returns the result the test sets. Programs are the exception,
 * as shellExecute really starts them, so that test looks for a file the script leaves behind.
 */
#include "platform/shell/opener.h"

#include "tests/support/openrecorder.h"
#include "tests/support/printers.h"
#include "scripts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell;

// The %20 must come through undecoded, as the recorded target is compared with the text passed in.
TEST(Opener, WebAddressesGoToTheDesktopAsWritten)
{
    OpenRecorder recorder;
    const QString whatsapp = QStringLiteral("https://wa.me/5491155550000?text=Hola%20Ana");
    EXPECT_TRUE(openDocument(whatsapp));
    EXPECT_TRUE(openDocument(QStringLiteral("mailto:ana@example.com")));
    EXPECT_EQ(recorder.targets(),
              QStringList({whatsapp, QStringLiteral("mailto:ana@example.com")}));
}

// Both the backslashes and the letter case differ from the disk, yet the target recorded is the
// real path, Mapas/Mapa01.html.
TEST(Opener, FilesAreFoundWhateverTheLetterCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Mapas"));
    QFile page(dir.filePath(QStringLiteral("Mapas/Mapa01.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    OpenRecorder recorder;
    EXPECT_TRUE(openDocument(dir.path() + QStringLiteral("\\MAPAS\\mapa01.HTML")));
    ASSERT_EQ(recorder.urls().size(), 1);
    EXPECT_TRUE(recorder.urls()[0].isLocalFile());
    EXPECT_EQ(recorder.targets(), QStringList{page.fileName()});
}

TEST(Opener, ReportsWhenNothingOpens)
{
    OpenRecorder recorder;
    recorder.setResult(false);
    EXPECT_FALSE(openDocument(QStringLiteral("https://example.com/")));
    // shellExecute passes the failure on for an address too.
    EXPECT_FALSE(shellExecute(QStringLiteral("https://example.com/")));
}

TEST(Opener, ShellExecuteStartsProgramsAndOpensTheRest)
{
    QTemporaryDir dir;
    const QString ran = dir.filePath(QStringLiteral("ran.txt"));
    // The script leaves ran.txt as its only trace.
    const QString program = scripts::write(dir.path(), QStringLiteral("Prog.sh"),
                                           "touch '" + ran.toUtf8() + "'\n");
    QFile document(dir.filePath(QStringLiteral("informe.pdf")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.close();

    OpenRecorder recorder;
    EXPECT_TRUE(shellExecute(dir.filePath(QStringLiteral("PROG.SH")), 6));
    // Polled, because the script may not have run yet when shellExecute returns.
    EXPECT_TRUE(scripts::waitFor([&] { return QFile::exists(ran); }));
    EXPECT_TRUE(shellExecute(document.fileName(), 1));
    // Only the document is listed: the script was started and never went to the desktop.
    EXPECT_EQ(recorder.targets(), QStringList{document.fileName()});
}
