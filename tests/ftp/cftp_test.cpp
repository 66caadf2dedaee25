#include "ftp/cftp.h"
#include "platform/ftp/session.h"
#include "tests/ftp/ftpserver.h"
#include "tests/support/scopedenv.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>

#include <sys/stat.h>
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

// Everything under the server's root, sorted: folders with a trailing "/", files with their
// contents.
QStringList serverFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir())
            files << name + u'/';
        else
            files << name + QStringLiteral(" = ") + QString::fromLatin1(readFile(path));
    }
    files.sort();
    return files;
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

// A name holding CR, LF or NUL would end the command early and smuggle in one of its own (or,
// cut at the NUL, name another file): every operation refuses it before anything is sent, and
// the server's files are as they were.
TEST_F(FtpTest, NamesThatCouldCarryACommandAreRefusedBeforeAnythingIsSent)
{
    // The same files and a fresh connection before every case: each case shows on its own what
    // it could do.
    const auto reset = [&] {
        connect();
        QDir(server->path(QStringLiteral("iny"))).removeRecursively();
        QDir(server->root()).mkpath(QStringLiteral("iny/carpeta"));
        writeFile(server->path(QStringLiteral("iny/victima.txt")), "victima");
        writeFile(server->path(QStringLiteral("iny/otra.txt")), "otra");
        ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("/iny")).toBool());
    };
    reset();
    const auto files = [&] {
        const QStringList all = serverFiles(server->path(QStringLiteral("iny")));
        return all.join(QStringLiteral(", ")).toStdString();
    };
    const std::string before = files();
    const QString nul = QStringLiteral("victima.txt") + QChar(0) + QStringLiteral(".bak");

    struct Case
    {
        const char *context;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"DeleteFTPFile",
         [&] { return ftp.DeleteFTPFile(QStringLiteral("nada.txt\r\nDELE victima.txt")); }},
        {"DeleteFTPFile", [&] { return ftp.DeleteFTPFile(nul); }},
        {"RenameFTPFile",
         [&] {
             return ftp.RenameFTPFile(QStringLiteral("victima.txt"),
                                      QStringLiteral("nueva.txt\r\nDELE otra.txt"));
         }},
        {"RenameFTPFile",
         [&] {
             return ftp.RenameFTPFile(QStringLiteral("nada\nRNFR otra.txt"),
                                      QStringLiteral("robada.txt"));
         }},
        {"CreateFTPDirectory",
         [&] { return ftp.CreateFTPDirectory(QStringLiteral("nueva\r\nRMD carpeta")); }},
        {"RemoveFTPDirectory",
         [&] { return ftp.RemoveFTPDirectory(QStringLiteral("nada\rDELE victima.txt")); }},
        {"FtpSetCurrentDirectory",
         [&] {
             return ftp.SetFTPDirectory(QStringLiteral("carpeta\r\nDELE /iny/otra.txt")).toBool();
         }},
        {"FtpFindFirstFile",
         [&] { return ftp.GetFTPFileSize(QStringLiteral("otra.txt\r\nDELE victima.txt")) >= 0; }},
        {"FtpFindFirstFile",
         [&] {
             return ftp.FTPDownloadFile(local.filePath(QStringLiteral("x")),
                                        QStringLiteral("otra.txt\r\nDELE victima.txt"));
         }},
        {"SimpleFtpGetFile",
         [&] { return ftp.SimpleFTPGetFile(local.filePath(QStringLiteral("x")), nul); }},
        {"FtpOpenFile:PutFile",
         [&] {
             writeFile(local.filePath(QStringLiteral("subir.txt")), "datos");
             return ftp.FTPUploadFile(local.filePath(QStringLiteral("subir.txt")),
                                      QStringLiteral("nueva.txt\r\nDELE otra.txt"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.context);
        reset();
        EXPECT_FALSE(c.run());
        EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QLatin1String(c.context)
                                                         + QStringLiteral(" error code: 123 ")))
            << ftp.GetLastErrorMessage().toStdString();
        EXPECT_TRUE(ftp.GetLastErrorMessage().contains(QStringLiteral("salto de línea")));
        EXPECT_EQ(files(), before);
        EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/iny"));
    }
    // The connection is still good for a sound name.
    EXPECT_TRUE(ftp.DeleteFTPFile(QStringLiteral("otra.txt")));
    EXPECT_FALSE(QFile::exists(server->path(QStringLiteral("iny/otra.txt"))));
}

// A name refused before anything is sent leaves no reply of an earlier request to be read as
// this one's: the look-up of one name, which falls back to a listing of that name where the
// server knows no MLST, neither sends the name in that listing after an earlier "not
// understood" nor answers "not there" from an earlier "550".
TEST_F(FtpTest, ARefusedNameIsNotJudgedByAnEarlierReply)
{
    QDir(server->root()).mkpath(QStringLiteral("previa/sinsize"));
    QDir(server->root()).mkpath(QStringLiteral("previa/sinchmod"));
    writeFile(server->path(QStringLiteral("previa/sinchmod/x.txt")), "x");
    ftp::Session session;
    ASSERT_TRUE(session.open(QStringLiteral("127.0.0.1"), server->port(), LocalFtpServer::user(),
                             LocalFtpServer::password()))
        << session.lastMessage().toStdString();
    const struct
    {
        QByteArray earlier;
        const char *reply;
    } cases[] = {
        {"SITE CHMOD 600 /previa/sinchmod/x.txt", "502"},
        {"DELE /previa/nada.txt", "550"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        writeFile(server->path(QStringLiteral("previa/sinsize/otra.txt")), "otra");
        EXPECT_FALSE(session.commands({c.earlier}));
        ASSERT_TRUE(session.lastResponse().startsWith(QLatin1String(c.reply)))
            << session.lastResponse().toStdString();
        ftp::Entry entry;
        bool found = true;
        EXPECT_FALSE(session.stat(QStringLiteral("/previa/sinsize/nueva.txt\r\nDELE otra.txt"),
                                  entry, found));
        EXPECT_EQ(session.lastCode(), ftp::Session::InvalidName);
        EXPECT_FALSE(found);
        EXPECT_EQ(readFile(server->path(QStringLiteral("previa/sinsize/otra.txt"))), "otra");
    }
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

// A download that fails, whether the server stops short (in either type) or the file is
// missing, leaves the local file it was to replace whole, or no file when there was none, and
// nothing beside it.
TEST_F(FtpTest, AFailedDownloadLeavesTheFileItWasToReplaceWhole)
{
    QByteArray texto;
    for (int i = 0; i < 3000; ++i)
        texto += "renglon " + QByteArray::number(i) + "\r\n";
    writeFile(server->path(QStringLiteral("corto.bin")), randomBytes(1000));
    writeFile(server->path(QStringLiteral(".corto.bin.part")), randomBytes(500));
    writeFile(server->path(QStringLiteral("corto.txt")), texto);
    writeFile(server->path(QStringLiteral(".corto.txt.part")), texto.left(texto.size() / 2));

    struct Case
    {
        const char *remote;
        bool ascii;
        bool simple;
        bool existing;
    };
    const Case cases[] = {
        {"/corto.bin", false, false, true}, {"/corto.bin", false, false, false},
        {"/corto.txt", true, false, true},  {"/corto.txt", true, false, false},
        {"/corto.bin", false, true, true},  {"/corto.txt", true, true, true},
        {"/falta.bin", false, true, true},  {"/falta.bin", false, true, false},
    };
    const QByteArray viejo = "el archivo de ayer, entero";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remote);
        SCOPED_TRACE(c.ascii);
        SCOPED_TRACE(c.simple);
        SCOPED_TRACE(c.existing);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("destino.dat"));
        if (c.existing)
            writeFile(target, viejo);
        c.ascii ? ftp.SetTransferASCII() : ftp.SetTransferBinary();
        const QString remote = QLatin1String(c.remote);
        EXPECT_FALSE(c.simple ? ftp.SimpleFTPGetFile(target, remote)
                              : ftp.FTPDownloadFile(target, remote));
        EXPECT_EQ(readFile(target), c.existing ? viejo : QByteArray("<missing>"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(),
                  c.existing ? 1 : 0);
        const QString context
            = c.simple ? QStringLiteral("SimpleFtpGetFile") : QStringLiteral("InternetReadFile");
        EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(context)
                    || (c.simple && ftp.GetLastErrorMessage().startsWith(u'5')))
            << ftp.GetLastErrorMessage().toStdString();
    }
    // Whole, the file replaces the old one in either type.
    writeFile(server->path(QStringLiteral("entero.txt")), texto);
    for (const bool simple : {false, true}) {
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("destino.dat"));
        writeFile(target, viejo);
        ftp.SetTransferASCII();
        EXPECT_TRUE(simple ? ftp.SimpleFTPGetFile(target, QStringLiteral("/entero.txt"))
                           : ftp.FTPDownloadFile(target, QStringLiteral("/entero.txt")))
            << ftp.GetLastErrorMessage().toStdString();
        EXPECT_TRUE(readFile(target) == QByteArray(texto).replace("\r\n", "\n"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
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

// A listing line whose size has more digits than a size holds, in a machine listing and in the
// plain listing of a server without MLSD and SIZE: the entry is listed with its size unknown,
// and a download that must take the size from the listing fails and says why.
TEST_F(FtpTest, AHugeSizeInTheListingLeavesTheEntryListedWithItsSizeUnknown)
{
    for (const QString &folder : {QStringLiteral("grande"), QStringLiteral("grande/sinsize")}) {
        QDir(server->root()).mkpath(folder);
        writeFile(server->path(folder + QStringLiteral("/enorme.bin")), QByteArray(77, 'x'));
        writeFile(server->path(folder + QStringLiteral("/chico.txt")), "hola");
    }
    for (const QString &folder : {QStringLiteral("/grande"), QStringLiteral("/grande/sinsize")}) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(ftp.SetFTPDirectory(folder).toBool());
        ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr)
            << ftp.GetLastErrorMessage().toStdString();
        const cDirItem *enorme = ftp.Directory().find(QStringLiteral("enorme.bin"));
        ASSERT_NE(enorme, nullptr);
        EXPECT_EQ(enorme->FileSize, -1);
        EXPECT_FALSE(enorme->Directory);
        EXPECT_TRUE(enorme->LastWriteTime.isValid());
        ASSERT_NE(ftp.Directory().find(QStringLiteral("chico.txt")), nullptr);
        EXPECT_EQ(ftp.Directory().find(QStringLiteral("chico.txt"))->FileSize, 4);
    }
    EXPECT_EQ(ftp.GetFTPFileSize(QStringLiteral("enorme.bin")), -2);
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("FtpFindFirstFile")));
    EXPECT_TRUE(ftp.GetLastErrorMessage().contains(QStringLiteral("tamaño")));
    EXPECT_FALSE(ftp.FTPDownloadFile(local.filePath(QStringLiteral("enorme.bin")),
                                     QStringLiteral("enorme.bin")));
    EXPECT_FALSE(QFile::exists(local.filePath(QStringLiteral("enorme.bin"))));
}

// A local write that fails and is ignored leaves the file short: the download fails and the
// file it was to replace is whole.
TEST_F(FtpTest, AnIgnoredWriteFailureFailsTheDownload)
{
    writeFile(server->path(QStringLiteral("limite.bin")), randomBytes(300000));
    const QString target = local.filePath(QStringLiteral("limite.bin"));
    const QByteArray viejo = randomBytes(1000);
    writeFile(target, viejo);
    IgnoreEveryFailure dialogs;
    bool ok = true;
    {
        // Files of this process may not grow past 100 000 bytes: later writes fail.
        FileSizeLimit limit(100000);
        ok = ftp.FTPDownloadFile(target, QStringLiteral("limite.bin"));
    }
    EXPECT_FALSE(ok);
    EXPECT_GT(dialogs.asked, 0);
    EXPECT_TRUE(readFile(target) == viejo);
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("limite.bin")});
    // Its own words: the local file, not the server, fell short.
    EXPECT_TRUE(ftp.GetLastErrorMessage().startsWith(QStringLiteral("ftpdownloadfile")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_TRUE(ftp.GetLastErrorMessage().contains(target));
    EXPECT_FALSE(ftp.FallaMostrada());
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

// On a server without machine listings, a name that begins with a blank is its own entry, and
// deleting it leaves the one without the blank; a link to a folder lists as a folder there and
// with machine listings alike.
TEST_F(FtpTest, NamesWithLeadingBlanksAndLinksToFoldersKeepWhatTheyAre)
{
    // "sinsize" folders know no machine listing.
    for (const QString &carpeta :
         {QStringLiteral("blancos/sinsize"), QStringLiteral("blancos/con_mlsd")}) {
        SCOPED_TRACE(carpeta.toStdString());
        QDir(server->root()).mkpath(carpeta + QStringLiteral("/destino"));
        writeFile(server->path(carpeta + QStringLiteral("/ lead")), "con blanco");
        writeFile(server->path(carpeta + QStringLiteral("/lead")), "sin blanco");
        ASSERT_TRUE(QFile::link(server->path(carpeta + QStringLiteral("/destino")),
                                server->path(carpeta + QStringLiteral("/enlace"))));
        ASSERT_TRUE(ftp.SetFTPDirectory(u'/' + carpeta).toBool());
        ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr)
            << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(ftp.EntradasIlegibles(), 0);
        QStringList names;
        for (const cDirItem &item : ftp.Directory())
            names << item.Filename + (item.Directory ? QStringLiteral("/") : QString());
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral(" lead"), QStringLiteral("destino/"),
                                      QStringLiteral("enlace/"), QStringLiteral("lead")}));
        EXPECT_TRUE(ftp.DeleteFTPFile(QStringLiteral(" lead")));
        EXPECT_FALSE(QFile::exists(server->path(carpeta + QStringLiteral("/ lead"))));
        EXPECT_EQ(readFile(server->path(carpeta + QStringLiteral("/lead"))), "sin blanco");
    }
}

// An upload that breaks off half way leaves the file it was to replace whole, and no piece of
// itself; one that completes replaces it.
TEST_F(FtpTest, AnUploadReplacesItsTargetOnlyWhenWhole)
{
    QDir(server->root()).mkpath(QStringLiteral("reemplazos"));
    writeFile(server->path(QStringLiteral("reemplazos/cortado.bin")), "version anterior");
    writeFile(server->path(QStringLiteral("reemplazos/entero.bin")), "version anterior");
    const QByteArray nuevo = randomBytes(3 * 1024 * 1024);
    const QString origen = local.filePath(QStringLiteral("nuevo.bin"));
    writeFile(origen, nuevo);
    // The server resets the data connection and says nothing more of it.
    ftp.setTimeouts(5, 1);
    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("/reemplazos")).toBool());

    EXPECT_FALSE(ftp.FTPUploadFile(origen, QStringLiteral("cortado.bin")));
    EXPECT_FALSE(ftp.GetLastErrorMessage().isEmpty());
    EXPECT_FALSE(ftp.SimpleFTPPutFile(origen, QStringLiteral("cortado.bin")));
    EXPECT_TRUE(ftp.FTPUploadFile(origen, QStringLiteral("entero.bin")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(QDir(server->path(QStringLiteral("reemplazos")))
                  .entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("cortado.bin"), QStringLiteral("entero.bin")}));
    EXPECT_EQ(readFile(server->path(QStringLiteral("reemplazos/cortado.bin"))), "version anterior");
    EXPECT_TRUE(readFile(server->path(QStringLiteral("reemplazos/entero.bin"))) == nuevo);
}

namespace {

int modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

int commandsNamed(const QList<QByteArray> &commands, const QByteArray &verb)
{
    int n = 0;
    for (const QByteArray &c : commands)
        n += c.startsWith(QByteArray(verb + ' ')) ? 1 : 0;
    return n;
}

} // namespace

// A replacing upload leaves the file with the mode it had, read from the machine listing or,
// on a server without one, from the listing's permissions; where the server takes no SITE
// CHMOD the person is told. A new file gets the server's own mode and nothing is said.
TEST_F(FtpTest, AReplacingUploadKeepsTheModeOfTheFileItReplaces)
{
    const QString origen = local.filePath(QStringLiteral("nuevo.sh"));
    writeFile(origen, "#!/bin/sh\necho nuevo\n");
    struct Case
    {
        const char *folder;
        int before; // -1: no file there yet
        bool kept;
    };
    const Case cases[] = {
        {"modos", 0775, true},
        {"modos", 0600, true},
        {"modos/sinsize", 0775, true}, // known from "-rwxrwxr-x"
        {"modos/sinchmod", 0775, false},
        {"modos", -1, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        SCOPED_TRACE(c.before);
        const QString folder = QString::fromLatin1(c.folder);
        const QString name = QStringLiteral("script%1.sh").arg(++n);
        const QString target = server->path(folder + u'/' + name);
        QDir(server->root()).mkpath(folder);
        if (c.before >= 0) {
            writeFile(target, "#!/bin/sh\necho viejo\n");
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode_t(c.before)), 0);
        }
        ASSERT_TRUE(ftp.SetFTPDirectory(u'/' + folder).toBool());
        ASSERT_TRUE(ftp.FTPUploadFile(origen, name)) << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(readFile(target), "#!/bin/sh\necho nuevo\n");
        if (c.kept) {
            EXPECT_EQ(modeOf(target), c.before);
        } else if (c.before >= 0) {
            EXPECT_NE(modeOf(target), c.before);
        }
        const bool told = c.before >= 0 && !c.kept;
        ASSERT_EQ(ftp.Avisos().size(), told ? 1 : 0) << ftp.Avisos().join(u'|').toStdString();
        if (told) {
            EXPECT_TRUE(ftp.Avisos().first().contains(name));
            EXPECT_TRUE(ftp.Avisos().first().contains(QString::number(c.before, 8)));
        }
    }
    // Nothing was left beside the files.
    for (const QString &f : serverFiles(server->path(QStringLiteral("modos"))))
        EXPECT_FALSE(f.contains(QStringLiteral(".parcial"))) << f.toStdString();
}

// Where the server will not rename onto an existing file, the target is deleted and the rename
// asked again: the file travels once. A server that cannot rename at all gets the file again
// under its own name, once, and every later upload of the session goes there straight; a
// temporary file it will not delete is named to the person.
TEST_F(FtpTest, ServersThatWillNotRenameGetEachFileOnceAndLeftoversAreNamed)
{
    const QString origen = local.filePath(QStringLiteral("datos.bin"));
    const QByteArray nuevo = randomBytes(100000);
    writeFile(origen, nuevo);
    struct Case
    {
        const char *folder;
        int firstStors;
        bool leftover;
    };
    // Each case in a session of its own: what one server taught stays with its session.
    const Case cases[] = {
        {"sinpisar", 1, false},
        {"sinrenombrar", 2, false},
        {"sinrenombrar/sinborrar", 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder);
        connect();
        const QString folder = QString::fromLatin1(c.folder);
        QDir(server->root()).mkpath(folder);
        const QString target = server->path(folder + QStringLiteral("/datos.bin"));
        writeFile(target, "viejo");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0664), 0);
        ASSERT_TRUE(ftp.SetFTPDirectory(u'/' + folder).toBool());
        server->takeCommands();

        ASSERT_TRUE(ftp.FTPUploadFile(origen, QStringLiteral("datos.bin")))
            << ftp.GetLastErrorMessage().toStdString();
        const QList<QByteArray> first = server->takeCommands();
        EXPECT_EQ(commandsNamed(first, "STOR"), c.firstStors) << first.join(" | ").toStdString();
        EXPECT_TRUE(readFile(target) == nuevo);
        EXPECT_EQ(modeOf(target), 0664);
        const QString temporal = QStringLiteral(".datos.bin.parcial");
        EXPECT_EQ(QFile::exists(server->path(folder + u'/' + temporal)), c.leftover);
        EXPECT_EQ(ftp.Avisos().size(), c.leftover ? 1 : 0) << ftp.Avisos().join(u'|').toStdString();
        if (c.leftover) {
            EXPECT_TRUE(ftp.Avisos().first().contains(temporal));
        }

        // The second upload of the session travels once, and straight where renaming failed.
        writeFile(target, "viejo");
        ASSERT_TRUE(ftp.FTPUploadFile(origen, QStringLiteral("datos.bin")))
            << ftp.GetLastErrorMessage().toStdString();
        const QList<QByteArray> second = server->takeCommands();
        EXPECT_EQ(commandsNamed(second, "STOR"), 1) << second.join(" | ").toStdString();
        if (c.firstStors == 2) {
            EXPECT_EQ(second,
                      QList<QByteArray>{QByteArray("STOR " + folder.toUtf8() + "/datos.bin")});
        }
        EXPECT_TRUE(readFile(target) == nuevo);
        EXPECT_TRUE(ftp.Avisos().isEmpty());
    }
}

// An upload that fails under its own name as well teaches the session nothing of the server's
// renames: the next replacing upload still travels under the temporary name and is renamed
// over its target, so that a transfer that breaks off cannot destroy the file it replaces.
TEST_F(FtpTest, AnUploadThatFailsEveryWayLeavesTheNextOneItsTemporaryName)
{
    const QString origen = local.filePath(QStringLiteral("datos.bin"));
    writeFile(origen, "nuevo");
    // A folder stands where the file would go: it can be neither replaced nor written.
    for (const char *folder : {"directa", "directa/sinrenombrar"}) {
        SCOPED_TRACE(folder);
        connect();
        const QString carpeta = QString::fromLatin1(folder);
        QDir(server->root()).mkpath(carpeta + QStringLiteral("/ocupado"));
        const QString target = server->path(QStringLiteral("directa/datos.bin"));
        writeFile(target, "viejo");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0664), 0);
        ASSERT_TRUE(ftp.SetFTPDirectory(u'/' + carpeta).toBool());
        EXPECT_FALSE(ftp.FTPUploadFile(origen, QStringLiteral("ocupado")));
        EXPECT_TRUE(QDir(server->path(carpeta + QStringLiteral("/ocupado"))).exists());
        server->takeCommands();

        ASSERT_TRUE(ftp.FTPUploadFile(origen, QStringLiteral("/directa/datos.bin")))
            << ftp.GetLastErrorMessage().toStdString();
        const QList<QByteArray> commands = server->takeCommands();
        EXPECT_EQ(commands, (QList<QByteArray>{"STOR directa/.datos.bin.parcial",
                                               "SITE CHMOD 664 directa/.datos.bin.parcial",
                                               "RNFR directa/.datos.bin.parcial",
                                               "RNTO directa/datos.bin"}))
            << commands.join(" | ").toStdString();
        EXPECT_EQ(readFile(target), "nuevo");
    }
}

// Names in bytes that are not UTF-8, as older servers keep Spanish names in Latin-1: each is
// listed apart, reads as Latin-1, and can be downloaded, replaced, renamed, deleted and entered.
TEST_F(FtpTest, NamesNotInUtf8AreListedApartAndCanBeActedOn)
{
    const QByteArray carpeta = server->path(QStringLiteral("latin1")).toUtf8();
    QDir(server->root()).mkpath(QStringLiteral("latin1"));
    const auto onDisk = [&](const QByteArray &name) { return QByteArray(carpeta + '/' + name); };
    const auto put = [&](const QByteArray &name, const QByteArray &data) {
        FILE *f = std::fopen(onDisk(name).constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(data.constData(), 1, size_t(data.size()), f);
        std::fclose(f);
    };
    const auto get = [&](const QByteArray &name) {
        QByteArray data;
        if (FILE *f = std::fopen(onDisk(name).constData(), "rb")) {
            char buffer[256];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                data.append(buffer, qsizetype(n));
            std::fclose(f);
            return data;
        }
        return QByteArray("<missing>");
    };
    put("caf\xe9.txt", "agudo");
    put("caf\xe8.txt", "grave");
    ASSERT_EQ(::mkdir(onDisk("a\xf1o").constData(), 0755), 0);
    put("a\xf1o/dentro.txt", "dentro");

    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("/latin1")).toBool());
    ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    QStringList names;
    for (const cDirItem &item : ftp.Directory())
        names << item.Filename;
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("año"), QStringLiteral("cafè.txt"),
                                  QStringLiteral("café.txt")}));

    const std::pair<const char *, const char *> contents[] = {{"café.txt", "agudo"},
                                                                {"cafè.txt", "grave"}};
    for (const auto &[name, data] : contents) {
        const QString back = local.filePath(QStringLiteral("bajado"));
        EXPECT_TRUE(ftp.FTPDownloadFile(back, QString::fromUtf8(name)))
            << name << ": " << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(readFile(back), QByteArray(data)) << name;
    }
    writeFile(local.filePath(QStringLiteral("nuevo")), "reemplazo");
    EXPECT_TRUE(
        ftp.FTPUploadFile(local.filePath(QStringLiteral("nuevo")), QStringLiteral("café.txt")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(get("caf\xe9.txt"), "reemplazo");
    EXPECT_TRUE(ftp.RenameFTPFile(QStringLiteral("cafè.txt"), QStringLiteral("grave.txt")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(get("grave.txt"), "grave");
    EXPECT_TRUE(ftp.DeleteFTPFile(QStringLiteral("café.txt")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(get("caf\xe9.txt"), "<missing>");
    // Listed no more, the name is the person's own again: a new file under it goes as typed.
    ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    EXPECT_TRUE(
        ftp.FTPUploadFile(local.filePath(QStringLiteral("nuevo")), QStringLiteral("café.txt")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(get("caf\xc3\xa9.txt"), "reemplazo");
    EXPECT_EQ(get("caf\xe9.txt"), "<missing>");

    ASSERT_TRUE(ftp.SetFTPDirectory(QStringLiteral("año")).toBool())
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(ftp.GetFTPDirectory(), QStringLiteral("/latin1/año"));
    ASSERT_NE(ftp.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    EXPECT_EQ(ftp.Directory().Count(), 1);
    const QString back = local.filePath(QStringLiteral("dentro"));
    EXPECT_TRUE(ftp.FTPDownloadFile(back, QStringLiteral("dentro.txt")))
        << ftp.GetLastErrorMessage().toStdString();
    EXPECT_EQ(readFile(back), "dentro");
    // The replacing upload left nothing beside its file.
    EXPECT_NE(::access(onDisk(".caf\xc3\xa9.txt.parcial").constData(), F_OK), 0);
    EXPECT_NE(::access(onDisk(".caf\xe9.txt.parcial").constData(), F_OK), 0);
}

// A failed transfer records words of its own, never leaving an earlier failure's text to be
// shown for it; a failure the error handler already put before the person is marked so.
TEST_F(FtpTest, EveryFailedTransferRecordsItsOwnWords)
{
    writeFile(server->path(QStringLiteral("esta.bin")), "datos");
    writeFile(server->path(QStringLiteral("se-va.bin")), "datos");
    struct Case
    {
        const char *what;
        std::function<bool()> run;
        const char *words;
        bool shown;
    };
    const QString falta = local.filePath(QStringLiteral("no-esta.bin"));
    ScriptedDialogs dialogs;
    const Case cases[] = {
        {"a file removed since the listing",
         [&] {
             QFile::remove(server->path(QStringLiteral("se-va.bin")));
             return ftp.FTPDownloadFile(local.filePath(QStringLiteral("x")),
                                        QStringLiteral("se-va.bin"));
         },
         "se-va.bin", false},
        {"a local file that cannot be written",
         [&] {
             dialogs.answer(ui::AnswerCancel);
             return ftp.FTPDownloadFile(QStringLiteral("/no/existe/aqui.bin"),
                                        QStringLiteral("esta.bin"));
         },
         "/no/existe/aqui.bin", true},
        {"a local file that is not there to upload",
         [&] { return ftp.FTPUploadFile(falta, QStringLiteral("subido.bin")); }, "no-esta.bin",
         false},
        {"a local file that is not there to send",
         [&] { return ftp.SimpleFTPPutFile(falta, QStringLiteral("subido.bin")); },
         "no-esta.bin", false},
        {"a blank remote name to download",
         [&] {
             return ftp.FTPDownloadFile(local.filePath(QStringLiteral("x")), QStringLiteral("  "));
         },
         "nombre del archivo", false},
        {"a blank remote name to upload",
         [&] { return ftp.FTPUploadFile(falta, QStringLiteral(" \t")); }, "nombre del archivo",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An unrelated failure first: it must not stand for the next one.
        EXPECT_FALSE(ftp.RenameFTPFile(QStringLiteral("nada.txt"), QStringLiteral("algo.txt")));
        const QString before = ftp.GetLastErrorMessage();
        EXPECT_FALSE(c.run());
        EXPECT_NE(ftp.GetLastErrorMessage(), before);
        EXPECT_TRUE(ftp.GetLastErrorMessage().contains(QLatin1String(c.words)))
            << ftp.GetLastErrorMessage().toStdString();
        EXPECT_EQ(ftp.FallaMostrada(), c.shown);
    }
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_FALSE(QFile::exists(server->path(QStringLiteral("subido.bin"))));
}
