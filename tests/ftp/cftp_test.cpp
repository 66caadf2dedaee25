#include "ftp/cftp.h"
#include "tests/ftp/ftpserver.h"
#include "tests/support/scopedenv.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

namespace {

QByteArray randomBytes(qint64 size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char(QRandomGenerator::global()->bounded(256));
    return data;
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The user who answers Ignore to every failure, however many blocks fail.
class IgnoreEveryFailure : public ui::Dialogs
{
public:
    IgnoreEveryFailure() { ui::installDialogs(this); }
    ~IgnoreEveryFailure() override { ui::installDialogs(nullptr); }
    int messageBox(const QString &, int, const QString &) override
    {
        ++asked;
        return ui::AnswerIgnore;
    }
    QString inputBox(const QString &, const QString &, const QString &, bool *) override
    {
        ADD_FAILURE() << "input box";
        return QString();
    }
    QString openFileName(const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString saveFileName(const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    [[noreturn]] void terminate(int) override { std::abort(); }

    int asked = 0;
};

class FtpTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { server = new LocalFtpServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server->started()) << "the local FTP server did not start";
        ftp.setTimeouts(5, 10);
        ftp.SetTransferBinary();
        ftp.SetModePassive();
        connect();
    }

    void connect()
    {
        ASSERT_TRUE(ftp.OpenConnection(QStringLiteral("127.0.0.1"), LocalFtpServer::user(),
                                       LocalFtpServer::password(), server->port()))
            << ftp.GetLastErrorMessage().toStdString();
    }

    static LocalFtpServer *server;
    cFTP ftp;
    QTemporaryDir local;
};

LocalFtpServer *FtpTest::server = nullptr;

} // namespace

TEST_F(FtpTest, AWrongPasswordIsRefusedWithTheServersReply)
{
    cFTP other;
    EXPECT_FALSE(other.OpenConnection(QStringLiteral("127.0.0.1"), LocalFtpServer::user(),
                                      QStringLiteral("mala"), server->port()));
    EXPECT_TRUE(other.GetLastErrorMessage().startsWith(QStringLiteral("530")))
        << other.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(other.GetLastErrorMessage().contains(QStringLiteral("mala")));
}

TEST_F(FtpTest, AClosedPortFailsAtOnceWithTheConnectContext)
{
    cFTP other;
    other.setTimeouts(2, 2);
    EXPECT_FALSE(other.OpenConnection(QStringLiteral("127.0.0.1"), QStringLiteral("x"),
                                      QStringLiteral("y"), 1));
    EXPECT_TRUE(other.GetLastErrorMessage().startsWith(
        QStringLiteral("InternetConnect error code: 12029 Message: ")));
    // Without a connection every operation fails and says why.
    EXPECT_FALSE(other.CreateFTPDirectory(QStringLiteral("x")));
    EXPECT_TRUE(other.GetLastErrorMessage().startsWith(QStringLiteral("CreateFTPDirectory")));
}

TEST_F(FtpTest, TheTreeWalkCreatesOnlyTheNamedLevelsAndEndsInTheDeepest)
{
    ftp.FtpCreaArbolDirectorios(QStringLiteral("/arbol//b/ c/"));
    EXPECT_TRUE(QDir(server->path(QStringLiteral("arbol/b/c"))).exists());
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/arbol/b/c"));
    // A second walk over existing levels only moves there.
    EXPECT_TRUE(ftp.SetFTPDirectory(QStringLiteral("/")).toBool());
    ftp.FtpCreaArbolDirectorios(QStringLiteral("arbol/b"));
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/arbol/b"));
    EXPECT_TRUE(ftp.SetFTPDirectory(QStringLiteral("..")).toBool());
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/arbol"));
    EXPECT_FALSE(ftp.SetFTPDirectory(QStringLiteral("no-existe")).toBool());
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/arbol"));
}

TEST_F(FtpTest, BlockTransfersReportEveryBlockAndMoveEveryByte)
{
    ftp.FtpCreaArbolDirectorios(QStringLiteral("/subidas"));
    for (const bool passive : {true, false}) {
        passive ? ftp.SetModePassive() : ftp.SetModeActive();
        connect();
        ftp.SetFTPDirectory(QStringLiteral("/subidas"));
        for (const qint64 size : {qint64(0), qint64(510), qint64(1024 * 1024 + 7)}) {
            SCOPED_TRACE(size);
            const QByteArray data = randomBytes(size);
            const QString name = QStringLiteral("f%1-%2.bin").arg(size).arg(passive);
            writeFile(local.filePath(name), data);

            QList<QPair<qint64, qint64>> events;
            const auto c = QObject::connect(&ftp, &cFTP::FileTransferProgress,
                                            [&](qint64 a, qint64 b) { events.append({a, b}); });
            ASSERT_TRUE(ftp.FTPUploadFile(local.filePath(name), name))
                << ftp.GetLastErrorMessage().toStdString();
            EXPECT_EQ(readFile(server->path(QStringLiteral("subidas/") + name)), data);
            ASSERT_EQ(events.size(), size / 255 + 1);
            EXPECT_EQ(events.last(), qMakePair(size, size));
            if (size >= 255) {
                EXPECT_EQ(events.first(), qMakePair(qint64(255), size));
            }

            events.clear();
            const QString back = local.filePath(QStringLiteral("back-") + name);
            ASSERT_TRUE(ftp.FTPDownloadFile(back, name))
                << ftp.GetLastErrorMessage().toStdString();
            EXPECT_EQ(readFile(back), data);
            ASSERT_EQ(events.size(), size / 255 + 1);
            EXPECT_EQ(events.last(), qMakePair(size, size));
            QObject::disconnect(c);
        }
    }
}

TEST_F(FtpTest, ListingRenameDeleteAndRemove)
{
    QDir(server->root()).mkpath(QStringLiteral("lista/Sub"));
    writeFile(server->path(QStringLiteral("lista/a.txt")), "hola");
    writeFile(server->path(QStringLiteral("lista/A.TXT")), "HOLA!");
    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("/lista")).toBool());

    ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    const cDirList &dir = ftp.Directory();
    ASSERT_EQ(dir.Count(), 3);
    EXPECT_TRUE(dir.Item(QStringLiteral("Sub")).Directory);
    EXPECT_EQ(dir.Item(QStringLiteral("a.txt")).FileSize, 4);
    EXPECT_EQ(dir.Item(QStringLiteral("A.TXT")).FileSize, 5);
    EXPECT_TRUE(dir.Item(QStringLiteral("a.txt")).LastWriteTime.isValid());

    EXPECT_TRUE(ftp.RenameFTPFile(QStringLiteral("a.txt"), QStringLiteral("b.txt")));
    EXPECT_TRUE(QFile::exists(server->path(QStringLiteral("lista/b.txt"))));
    EXPECT_FALSE(ftp.RenameFTPFile(QStringLiteral("nada.txt"), QStringLiteral("c.txt")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(u'5'));
    EXPECT_TRUE(ftp.DeleteFTPFile(QStringLiteral("b.txt")));
    EXPECT_TRUE(ftp.RemoveFTPDirectory(QStringLiteral("Sub")));
    EXPECT_FALSE(QDir(server->path(QStringLiteral("lista/Sub"))).exists());

    // An empty folder gives no list, records nothing, and leaves an empty Directory.
    QDir(server->root()).mkpath(QStringLiteral("vacia"));
    ftp.SetFTPDirectory(QStringLiteral("/vacia"));
    const QString before = ftp.GetLastErrorMessage();
    EXPECT_EQ(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    EXPECT_EQ(ftp.Directory().Count(), 0);
    EXPECT_EQ(ftp.GetLastErrorMessage(), before);
}

TEST_F(FtpTest, SizesAreSixtyFourBitAndMissingFilesSayMinusOne)
{
    QDir(server->root()).mkpath(QStringLiteral("tam"));
    {
        QFile big(server->path(QStringLiteral("tam/grande.iso")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(2147483648LL + 5)); // sparse: no disk used
    }
    ftp.SetFTPDirectory(QStringLiteral("/tam"));
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("grande.iso")), 2147483653LL);
    const QString before = ftp.GetLastErrorMessage();
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("falta.bin")), -1);
    EXPECT_EQ(ftp.GetLastErrorMessage(), before);
    EXPECT_FALSE(ftp.FTPDownloadFile(local.filePath(QStringLiteral("falta.bin")),
                                     QStringLiteral("falta.bin")));
    EXPECT_FALSE(QFile::exists(local.filePath(QStringLiteral("falta.bin"))));
    EXPECT_FALSE(ftp.FTPUploadFile(QStringLiteral("   "), QStringLiteral("x")));
}

TEST_F(FtpTest, AnEmptyRemoteFileDownloadsAsAnEmptyFile)
{
    writeFile(server->path(QStringLiteral("vacio.bin")), QByteArray());
    const QString target = local.filePath(QStringLiteral("vacio.bin"));
    writeFile(target, "contenido viejo");
    EXPECT_TRUE(ftp.FTPDownloadFile(target, QStringLiteral("/vacio.bin")));
    EXPECT_EQ(readFile(target), QByteArray());
}

TEST_F(FtpTest, AServerThatStopsShortFailsAndLeavesNoPartialFile)
{
    writeFile(server->path(QStringLiteral("corto.bin")), randomBytes(1000));
    writeFile(server->path(QStringLiteral(".corto.part")), randomBytes(500));
    const QString target = local.filePath(QStringLiteral("corto.bin"));
    EXPECT_FALSE(ftp.FTPDownloadFile(target, QStringLiteral("/corto.bin")));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetReadFile")));
}

TEST_F(FtpTest, ALocalFileThatCannotBeWrittenGoesToTheErrorHandler)
{
    writeFile(server->path(QStringLiteral("destino.bin")), "datos");
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerCancel);
    EXPECT_FALSE(ftp.FTPDownloadFile(QStringLiteral("/no/existe/aqui.bin"),
                                     QStringLiteral("/destino.bin")));
    ASSERT_EQ(dialogs.asked().size(), 1);
}

// Every operation asked while a transfer runs (as a click would during its progress) is
// refused with "transfer in progress"; the transfer itself moves every byte.
TEST_F(FtpTest, OperationsDuringATransferAreRefusedAndTheTransferCompletes)
{
    const QByteArray data = randomBytes(3 * 1024 * 1024 + 11);
    writeFile(server->path(QStringLiteral("grande.bin")), data);
    writeFile(local.filePath(QStringLiteral("otro.bin")), "x");
    const QString back = local.filePath(QStringLiteral("grande.bin"));
    QStringList refusals;
    bool asked = false;
    QObject::connect(&ftp, &cFTP::FileTransferProgress, [&] {
        if (asked)
            return;
        asked = true;
        EXPECT_TRUE(ftp.Ocupado());
        const auto refused = [&](bool result) {
            EXPECT_FALSE(result);
            refusals << ftp.GetLastErrorMessage();
        };
        refused(ftp.CreateFTPDirectory(QStringLiteral("nueva")));
        refused(ftp.SetFTPDirectory(QStringLiteral("/")).toBool());
        refused(ftp.GetDirectoryListing(QStringLiteral("*.*")) != nullptr);
        refused(ftp.FTPUploadFile(local.filePath(QStringLiteral("otro.bin")),
                                  QStringLiteral("otro.bin")));
        refused(ftp.FTPDownloadFile(local.filePath(QStringLiteral("b.bin")),
                                    QStringLiteral("grande.bin")));
        refused(ftp.OpenConnection(QStringLiteral("127.0.0.1"), LocalFtpServer::user(),
                                   LocalFtpServer::password(), server->port()));
        ftp.CloseConnection();
    });
    ASSERT_TRUE(ftp.FTPDownloadFile(back, QStringLiteral("grande.bin")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(ftp.Ocupado());
    EXPECT_TRUE(readFile(back) == data);
    ASSERT_EQ(refusals.size(), 6);
    for (const QString &r : refusals)
        EXPECT_TRUE(r.contains(QStringLiteral(" error code: 12110 Message: "))) << r.toStdString();
    EXPECT_FALSE(QDir(server->path(QStringLiteral("nueva"))).exists());
    EXPECT_FALSE(QFile::exists(server->path(QStringLiteral("otro.bin"))));
    // The connection is still there for the next command.
    EXPECT_TRUE(ftp.CreateFTPDirectory(QStringLiteral("despues")));
}

// In ASCII type the server sends stored CR LF unchanged and curl turns it into LF; a server
// without SIZE is answered from the listing.
TEST_F(FtpTest, AsciiDownloadsAndServersWithoutSize)
{
    QByteArray crlf;
    for (int i = 0; i < 2000; ++i)
        crlf += "linea " + QByteArray::number(i) + "\r\n";
    QByteArray lf = crlf;
    lf.replace("\r\n", "\n");
    const QByteArray binary = randomBytes(70000);
    QDir(server->root()).mkpath(QStringLiteral("sinsize"));
    writeFile(server->path(QStringLiteral("texto.txt")), crlf);
    writeFile(server->path(QStringLiteral("sinsize/datos.bin")), binary);
    writeFile(server->path(QStringLiteral("sinsize/texto.txt")), crlf);

    struct Case
    {
        const char *remote;
        bool ascii;
        QByteArray expected;
    };
    const Case cases[] = {
        {"/texto.txt", true, lf},
        {"/texto.txt", false, crlf},
        {"/sinsize/datos.bin", false, binary},
        {"/sinsize/texto.txt", true, lf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remote);
        SCOPED_TRACE(c.ascii);
        c.ascii ? ftp.SetTransferASCII() : ftp.SetTransferBinary();
        const QString target = local.filePath(QStringLiteral("bajado"));
        ASSERT_TRUE(ftp.FTPDownloadFile(target, QLatin1String(c.remote)))
            << ftp.GetLastErrorMessage().toStdString();
        EXPECT_TRUE(readFile(target) == c.expected);
    }
    ftp.SetFTPDirectory(QStringLiteral("/sinsize"));
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("datos.bin")), 70000);
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("falta.bin")), -1);
}

// A local write that fails and is ignored leaves the file short: the download fails.
TEST_F(FtpTest, AnIgnoredWriteFailureFailsTheDownload)
{
    writeFile(server->path(QStringLiteral("limite.bin")), randomBytes(300000));
    const QString target = local.filePath(QStringLiteral("limite.bin"));
    IgnoreEveryFailure dialogs;
    bool ok = true;
    {
        // Files of this process may not grow past 100 000 bytes: later writes fail.
        FileSizeLimit limit(100000);
        ok = ftp.FTPDownloadFile(target, QStringLiteral("limite.bin"));
    }
    EXPECT_FALSE(ok);
    EXPECT_GT(dialogs.asked, 0);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("InternetReadFile")))
        << ftp.GetLastErrorMessage().toStdString();
}

// The trace shows the conversation but never the password.
TEST_F(FtpTest, TheTraceMasksThePassword)
{
    QTemporaryFile capture;
    ASSERT_TRUE(capture.open());
    {
        ScopedEnv trace("KQ_FTP_TRACE", "1");
        std::fflush(stderr);
        const int saved = ::dup(2);
        ::dup2(capture.handle(), 2);
        cFTP other;
        other.SetModePassive();
        const bool opened = other.OpenConnection(QStringLiteral("127.0.0.1"),
                                                 LocalFtpServer::user(),
                                                 LocalFtpServer::password(), server->port());
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        ASSERT_TRUE(opened);
    }
    const QByteArray text = readFile(capture.fileName());
    EXPECT_TRUE(text.contains("> USER ana")) << text.toStdString();
    EXPECT_TRUE(text.contains("> PASS ****"));
    EXPECT_FALSE(text.contains(LocalFtpServer::password().toUtf8()));
}
