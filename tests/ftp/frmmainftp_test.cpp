#include "ftp/cftp.h"
#include "ftp/frmmainftp.h"
#include "tests/ftp/ftpserver.h"
#include "tests/ftp/localkeyring.h"
#include "platform/protect/secretstore.h"
#include "tests/support/scopedenv.h"
#include "tests/support/scripteddialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>

#include <unistd.h>

namespace {

QString settingsText()
{
    QSettings s(QStringLiteral("SWFTPCliente"), QStringLiteral("SWFTPCliente"));
    QFile f(s.fileName());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void select(QTreeWidget *lv, const QString &name)
{
    const QList<QTreeWidgetItem *> found = lv->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    lv->setCurrentItem(found.first());
    found.first()->setSelected(true);
}

class FtpWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Test mode alone would share ~/.qttest with every other run of these tests on the
        // machine: the remembered server and the sealing key live in this case's own home.
        ASSERT_TRUE(home.isValid());
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        ASSERT_TRUE(server.started());
    }

    void fill(frmMainFTP &w, const QString &password)
    {
        w.Puerto = server.port();
        w.txtServer->setText(QStringLiteral("127.0.0.1"));
        w.txtUser->setText(LocalFtpServer::user());
        w.txtPassword->setText(password);
    }

    // Shown and connected as a person does it: the boxes filled, a click on "Conectar".
    void connectByClick(frmMainFTP &w)
    {
        fill(w, LocalFtpServer::password());
        w.show();
        QTest::mouseClick(w.cmdConnect, Qt::LeftButton);
    }

    QTemporaryDir home;
    ScopedEnv ownHome{"HOME", home.path().toUtf8()};
    // The developer's own desktop keyring stays out of the tests.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", QByteArray()};
    LocalFtpServer server;
    QTemporaryDir local;
};

} // namespace

TEST_F(FtpWindowTest, ARefusedLoginSaysSoAndStoresNothing)
{
    ScriptedDialogs dialogs;
    frmMainFTP w;
    EXPECT_TRUE(w.txtServer->text().isEmpty() && w.txtPassword->text().isEmpty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("No Conectado."));
    fill(w, QStringLiteral("mala"));
    dialogs.answer(ui::AnswerOk);
    w.cmdConnect_Click();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].text, QStringLiteral("No se pudo conectar"));
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(dialogs.asked()[0].icon(), int(ui::Critical));
    EXPECT_FALSE(settingsText().contains(QStringLiteral("127.0.0.1")));
}

TEST_F(FtpWindowTest, ConnectBrowseUploadDownloadAndDisconnect)
{
    QDir(server.root()).mkpath(QStringLiteral("carpeta"));
    QFile::copy(QStringLiteral(KQ_FTP_SERVER_SCRIPT), server.path(QStringLiteral("carpeta/x.py")));
    ScriptedDialogs dialogs;
    {
        frmMainFTP w;
        fill(w, QStringLiteral("s3creto"));
        w.cmdConnect_Click();
        EXPECT_TRUE(w.windowTitle().startsWith(
            QStringLiteral("Conectado a 127.0.0.1 como ana a la hora: ")));
        EXPECT_EQ(w.TxtDir->text(), QStringLiteral("/"));
        ASSERT_GE(w.lv->topLevelItemCount(), 2);
        EXPECT_EQ(w.lv->topLevelItem(0)->text(0), QStringLiteral(".."));
        // The password is remembered, sealed.
        EXPECT_TRUE(settingsText().contains(QStringLiteral("127.0.0.1")));
        EXPECT_FALSE(settingsText().contains(QStringLiteral("s3creto")));

        select(w.lv, QStringLiteral("carpeta"));
        EXPECT_EQ(w.lv->currentItem()->text(1), QStringLiteral("< DIRECTORIO >"));
        w.lv_DblClick();
        EXPECT_EQ(w.TxtDir->text(), QStringLiteral("/carpeta"));

        const QString subir = local.filePath(QStringLiteral("nuevo.txt"));
        QFile f(subir);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
        f.close();
        dialogs.answerOpenFile(subir).answer(ui::AnswerOk);
        w.cmdUpload_Click();
        EXPECT_TRUE(dialogs.asked().last().text.startsWith(
            QStringLiteral("Subida de archivos completa en ")));
        EXPECT_TRUE(QFile::exists(server.path(QStringLiteral("carpeta/nuevo.txt"))));
        EXPECT_FALSE(w.pb->isVisible());

        select(w.lv, QStringLiteral("nuevo.txt"));
        EXPECT_EQ(w.lv->currentItem()->text(1), QStringLiteral("1000"));
        const QString bajar = local.filePath(QStringLiteral("bajado.txt"));
        dialogs.answerSaveFile(bajar).answer(ui::AnswerOk);
        w.cmdDownload_Click();
        EXPECT_TRUE(dialogs.asked().last().text.startsWith(QStringLiteral("Bajada completada en ")));
        EXPECT_EQ(QFileInfo(bajar).size(), 1000);

        select(w.lv, QStringLiteral(".."));
        w.lv_DblClick();
        EXPECT_EQ(w.TxtDir->text(), QStringLiteral("/"));

        select(w.lv, QStringLiteral("carpeta"));
        dialogs.answer(ui::AnswerYes).answer(ui::AnswerOk);
        w.cmdDelete_Click();
        EXPECT_EQ(dialogs.asked()[dialogs.asked().size() - 2].text,
                  QStringLiteral("Esta usted seguro que desea eliminarcarpeta?"));
        // A folder that is not empty cannot be removed: the server's reply is shown.
        EXPECT_TRUE(dialogs.asked().last().text.startsWith(u'5'));

        w.cmdDisconnect_Click();
        EXPECT_EQ(w.lv->topLevelItemCount(), 0);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("No Conectado"));
        EXPECT_EQ(w.TxtDir->text(), QStringLiteral("/"));
    }
    frmMainFTP again;
    EXPECT_EQ(again.txtServer->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(again.txtPassword->text(), QStringLiteral("s3creto"));
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// A command acts on the selected remote entry only: never on nothing or on the way up, and
// rename and download take files only. Whatever it skips, it asks nothing.
TEST_F(FtpWindowTest, CommandsSkipTheWayUpAndTheFoldersTheyDoNotTake)
{
    QDir(server.root()).mkpath(QStringLiteral("carpeta"));
    ScriptedDialogs dialogs;
    frmMainFTP w;
    fill(w, QStringLiteral("s3creto"));
    w.cmdConnect_Click();
    ASSERT_TRUE(w.windowTitle().startsWith(QStringLiteral("Conectado")));
    using Comando = void (frmMainFTP::*)();
    const struct
    {
        const char *elegido;
        Comando comando;
        const char *nombre;
    } casos[] = {
        {nullptr, &frmMainFTP::cmdDelete_Click, "delete"},
        {nullptr, &frmMainFTP::cmdRename_Click, "rename"},
        {nullptr, &frmMainFTP::cmdDownload_Click, "download"},
        {"..", &frmMainFTP::cmdDelete_Click, "delete"},
        {"..", &frmMainFTP::cmdRename_Click, "rename"},
        {"..", &frmMainFTP::cmdDownload_Click, "download"},
        {"carpeta", &frmMainFTP::cmdRename_Click, "rename"},
        {"carpeta", &frmMainFTP::cmdDownload_Click, "download"},
    };
    for (const auto &c : casos) {
        w.lv->setCurrentItem(nullptr);
        w.lv->clearSelection();
        if (c.elegido)
            select(w.lv, QString::fromLatin1(c.elegido));
        const qsizetype antes = dialogs.asked().size();
        (w.*c.comando)();
        EXPECT_EQ(dialogs.asked().size(), antes)
            << c.nombre << " on " << (c.elegido ? c.elegido : "nothing");
    }
    EXPECT_TRUE(QDir(server.root()).exists(QStringLiteral("carpeta")));
    EXPECT_EQ(w.TxtDir->text(), QStringLiteral("/"));
}

// An entry whose listed size has more digits than a size holds is listed with its size blank.
TEST_F(FtpWindowTest, AnEntryWithASizeTooBigToHoldIsListedWithItsSizeBlank)
{
    QFile enorme(server.path(QStringLiteral("enorme.bin")));
    ASSERT_TRUE(enorme.open(QIODevice::WriteOnly));
    enorme.write(QByteArray(77, 'x'));
    enorme.close();
    ScriptedDialogs dialogs;
    frmMainFTP w;
    fill(w, QStringLiteral("s3creto"));
    w.cmdConnect_Click();
    select(w.lv, QStringLiteral("enorme.bin"));
    const QTreeWidgetItem *fila = w.lv->currentItem();
    EXPECT_EQ(fila->text(1), QString());
    EXPECT_FALSE(fila->text(2).isEmpty());
    EXPECT_FALSE(fila->text(3).isEmpty());
}

TEST_F(FtpWindowTest, APasswordFoundInPlainFormIsSealedAtTheNextConnection)
{
    {
        QSettings s(QStringLiteral("SWFTPCliente"), QStringLiteral("SWFTPCliente"));
        s.setValue(QStringLiteral("Settings/Password"), QStringLiteral("s3creto"));
    }
    ScriptedDialogs dialogs;
    frmMainFTP w;
    EXPECT_EQ(w.txtPassword->text(), QStringLiteral("s3creto"));
    fill(w, w.txtPassword->text());
    w.cmdConnect_Click();
    EXPECT_FALSE(settingsText().contains(QStringLiteral("s3creto")));
    EXPECT_EQ(frmMainFTP().txtPassword->text(), QStringLiteral("s3creto"));
}

TEST_F(FtpWindowTest, WithADesktopKeyringThePasswordIsKeptThere)
{
    LocalKeyring keyring;
    ASSERT_TRUE(keyring.started());
    ScriptedDialogs dialogs;
    {
        frmMainFTP w;
        fill(w, QStringLiteral("s3creto"));
        w.cmdConnect_Click();
        ASSERT_TRUE(w.windowTitle().startsWith(QStringLiteral("Conectado")))
            << w.windowTitle().toStdString();
    }
    EXPECT_FALSE(settingsText().contains(QStringLiteral("s3creto")));
    EXPECT_FALSE(settingsText().contains(QStringLiteral("KQP1:")));
    EXPECT_EQ(protect::secretstore::lookup(QStringLiteral("SWFTPCliente"), LocalFtpServer::user()),
              QStringLiteral("s3creto"));
    EXPECT_EQ(frmMainFTP().txtPassword->text(), QStringLiteral("s3creto"));
}

// While a download runs, the window lets events run: every command a person could reach then
// is disabled, the download completes byte for byte, and the commands come back afterwards.
TEST_F(FtpWindowTest, CommandsAreDisabledWhileATransferRuns)
{
    QByteArray data(3 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i * 7 + i / 1000);
    {
        QFile f(server.path(QStringLiteral("grande.bin")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    ScriptedDialogs dialogs;
    frmMainFTP w;
    fill(w, QStringLiteral("s3creto"));
    w.show();
    w.cmdConnect_Click();
    select(w.lv, QStringLiteral("grande.bin"));
    const QList<QPushButton *> buttons = {w.cmdRefresh, w.cmdDelete, w.cmdRename,
                                          w.cmdCreateDir, w.cmdUpload, w.cmdDownload,
                                          w.cmdConnect, w.cmdDisconnect};

    // The first progress event takes longer than the pump interval, so the transfer lets
    // events run while it is on the stack; the clicks arrive then.
    bool slowed = false;
    QObject::connect(&w.ftp(), &cFTP::FileTransferProgress, &w, [&] {
        if (!std::exchange(slowed, true))
            QThread::msleep(40);
    });
    bool clicked = false;
    QTimer::singleShot(0, &w, [&] {
        clicked = true;
        EXPECT_TRUE(w.ftp().Ocupado());
        EXPECT_FALSE(w.lv->isEnabled() || w.TxtDir->isEnabled() || w.optAscii->isEnabled());
        for (QPushButton *b : buttons) {
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        }
        const QRect fila = w.lv->visualItemRect(w.lv->currentItem());
        QTest::mouseDClick(w.lv->viewport(), Qt::LeftButton, {}, fila.center());
        QTest::keyClick(w.TxtDir, Qt::Key_Return);
        // Nor does the window close under the transfer.
        EXPECT_FALSE(w.close());
    });
    const QString bajar = local.filePath(QStringLiteral("grande.bin"));
    dialogs.answerSaveFile(bajar).answer(ui::AnswerOk);
    w.cmdDownload_Click();

    EXPECT_TRUE(clicked);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(dialogs.asked().last().text.startsWith(QStringLiteral("Bajada completada en ")))
        << dialogs.asked().last().text.toStdString();
    QFile back(bajar);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_TRUE(back.readAll() == data);
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Conectado")));
    for (QPushButton *b : buttons)
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w.lv->isEnabled() && w.TxtDir->isEnabled());
    EXPECT_GE(w.lv->topLevelItemCount(), 2);
}

// While the server is waited on for a listing, the window keeps running its events with its
// commands disabled: a listing never answered ends in the server's time bound and is told, and
// a folder of 100,000 entries never stops the window for long.
TEST_F(FtpWindowTest, TheWindowKeepsPaintingWhileTheServerTakesItsTime)
{
    QDir(server.root()).mkpath(QStringLiteral("mudo"));
    QDir(server.root()).mkpath(QStringLiteral("largo"));
    ScriptedDialogs dialogs;
    frmMainFTP w;
    fill(w, QStringLiteral("s3creto"));
    w.show();
    w.cmdConnect_Click();
    ASSERT_TRUE(w.windowTitle().startsWith(QStringLiteral("Conectado")));
    w.ftp().setTimeouts(5, 2);

    int ticks = 0;
    bool disabledMeanwhile = false;
    qint64 longestGapMs = 0;
    QElapsedTimer gap;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        longestGapMs = qMax(longestGapMs, gap.restart());
        if (!w.cmdRefresh->isEnabled() && !w.lv->isEnabled() && !w.cmdConnect->isEnabled())
            disabledMeanwhile = true;
    });
    const auto watch = [&](const std::function<void()> &command) {
        ticks = 0;
        longestGapMs = 0;
        disabledMeanwhile = false;
        gap.start();
        tick.start(20);
        command();
        longestGapMs = qMax(longestGapMs, gap.elapsed()); // the stretch after the last tick
        tick.stop();
    };

    w.TxtDir->setText(QStringLiteral("/mudo"));
    dialogs.answer(ui::AnswerOk);
    watch([&] { w.TxtDir_KeyPress(13); });
    EXPECT_GT(ticks, 40);
    EXPECT_TRUE(disabledMeanwhile);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_FALSE(dialogs.asked()[0].text.trimmed().isEmpty());
    EXPECT_TRUE(w.cmdRefresh->isEnabled() && w.lv->isEnabled());

    w.TxtDir->setText(QStringLiteral("/largo"));
    watch([&] { w.TxtDir_KeyPress(13); });
    EXPECT_EQ(w.lv->topLevelItemCount(), 100001);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_LT(longestGapMs, 500);
    EXPECT_EQ(dialogs.asked().size(), 1);
}

// A listing line of no known form leaves its entry out of the list, and the person is told.
TEST_F(FtpWindowTest, EntriesThatCouldNotBeReadAreTold)
{
    QDir(server.root()).mkpath(QStringLiteral("raro"));
    QFile(server.path(QStringLiteral("raro/leido.txt"))).open(QIODevice::WriteOnly);
    ScriptedDialogs dialogs;
    frmMainFTP w;
    fill(w, QStringLiteral("s3creto"));
    w.cmdConnect_Click();
    w.TxtDir->setText(QStringLiteral("/raro"));
    dialogs.answer(ui::AnswerOk);
    w.TxtDir_KeyPress(13);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(QStringLiteral("Algunas entradas de la carpeta (1)")))
        << dialogs.asked()[0].text.toStdString();
    EXPECT_EQ(w.lv->topLevelItemCount(), 2);
    EXPECT_EQ(w.lv->topLevelItem(1)->text(0), QStringLiteral("leido.txt"));
}

namespace {

void clickRow(frmMainFTP &w, const QString &name)
{
    const QList<QTreeWidgetItem *> found = w.lv->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    w.lv->scrollToItem(found.first());
    QTest::mouseClick(w.lv->viewport(), Qt::LeftButton, {},
                      w.lv->visualItemRect(found.first()).center());
    ASSERT_EQ(w.lv->currentItem(), found.first());
}

void enterFolder(frmMainFTP &w, const QString &folder)
{
    w.TxtDir->selectAll();
    QTest::keyClicks(w.TxtDir, folder);
    QTest::keyClick(w.TxtDir, Qt::Key_Return);
}

} // namespace

// A failed download is told once, in its own words: a file removed since the listing is named,
// and a local file that cannot be written is told by the error handler alone, never followed by
// an earlier failure's text.
TEST_F(FtpWindowTest, AFailedDownloadIsToldOnceInItsOwnWords)
{
    for (const char *name : {"esta.bin", "se-va.bin", "tambien-se-va.bin"}) {
        QFile f(server.path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("datos");
    }
    ScriptedDialogs dialogs;
    frmMainFTP w;
    connectByClick(w);
    ASSERT_TRUE(w.windowTitle().startsWith(QStringLiteral("Conectado")));

    // An earlier failure: renaming a file someone else removed.
    QFile::remove(server.path(QStringLiteral("se-va.bin")));
    clickRow(w, QStringLiteral("se-va.bin"));
    dialogs.answerText(QStringLiteral("otro.bin")).answer(ui::AnswerOk);
    QTest::mouseClick(w.cmdRename, Qt::LeftButton);
    const QString earlier = dialogs.asked().last().text;
    ASSERT_TRUE(earlier.startsWith(QStringLiteral("550"))) << earlier.toStdString();

    QFile::remove(server.path(QStringLiteral("tambien-se-va.bin")));
    clickRow(w, QStringLiteral("tambien-se-va.bin"));
    qsizetype before = dialogs.asked().size();
    dialogs.answerSaveFile(local.filePath(QStringLiteral("x.bin"))).answer(ui::AnswerOk);
    QTest::mouseClick(w.cmdDownload, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), before + 2); // the save dialog and one box
    EXPECT_TRUE(dialogs.asked().last().text.contains(QStringLiteral("tambien-se-va.bin")))
        << dialogs.asked().last().text.toStdString();
    EXPECT_NE(dialogs.asked().last().text, earlier);

    clickRow(w, QStringLiteral("esta.bin"));
    before = dialogs.asked().size();
    dialogs.answerSaveFile(QStringLiteral("/no/existe/aqui.bin")).answer(ui::AnswerCancel);
    QTest::mouseClick(w.cmdDownload, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked().size(), before + 2) // the save dialog and the handler's box
        << dialogs.asked().last().text.toStdString();
    EXPECT_TRUE(dialogs.asked().last().text.contains(QStringLiteral("/no/existe/aqui.bin")))
        << dialogs.asked().last().text.toStdString();
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// What an upload could not do on the way goes with its result: here a server that neither
// renames nor deletes keeps the temporary file, and the box names it.
TEST_F(FtpWindowTest, AnUploadSaysWhatItLeftBehindWithItsResult)
{
    QDir(server.root()).mkpath(QStringLiteral("sinrenombrar/sinborrar"));
    QFile viejo(server.path(QStringLiteral("sinrenombrar/sinborrar/informe.txt")));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo");
    viejo.close();
    const QString subir = local.filePath(QStringLiteral("informe.txt"));
    QFile nuevo(subir);
    ASSERT_TRUE(nuevo.open(QIODevice::WriteOnly));
    nuevo.write("nuevo");
    nuevo.close();

    ScriptedDialogs dialogs;
    frmMainFTP w;
    connectByClick(w);
    enterFolder(w, QStringLiteral("/sinrenombrar/sinborrar"));
    ASSERT_EQ(w.TxtDir->text(), QStringLiteral("/sinrenombrar/sinborrar"));
    dialogs.answerOpenFile(subir).answer(ui::AnswerOk);
    QTest::mouseClick(w.cmdUpload, Qt::LeftButton);
    const QString told = dialogs.asked().last().text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Subida de archivos completa en ")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral(".informe.txt.parcial"))) << told.toStdString();
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

// A folder of Latin-1 names lists each name apart, as it reads, and each can be acted on.
TEST_F(FtpWindowTest, Latin1NamesListApartAndCanBeDeleted)
{
    const QByteArray carpeta = server.path(QStringLiteral("latin1")).toUtf8();
    QDir(server.root()).mkpath(QStringLiteral("latin1"));
    for (const QByteArray &name : {QByteArray("caf\xe9.txt"), QByteArray("caf\xe8.txt")}) {
        FILE *f = std::fopen(QByteArray(carpeta + '/' + name).constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("datos", f);
        std::fclose(f);
    }
    ScriptedDialogs dialogs;
    frmMainFTP w;
    connectByClick(w);
    enterFolder(w, QStringLiteral("/latin1"));
    ASSERT_EQ(w.lv->topLevelItemCount(), 3);
    clickRow(w, QStringLiteral("café.txt"));
    if (const QByteArray shots = qgetenv("JOURNEY_SHOTS"); !shots.isEmpty())
        w.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/ftp-latin1.png"));

    clickRow(w, QStringLiteral("cafè.txt"));
    dialogs.answer(ui::AnswerYes).answer(ui::AnswerOk);
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    EXPECT_EQ(dialogs.asked().last().text,
              QStringLiteral("El Archivo cafè.txt fue eliminado correctamente."));
    EXPECT_EQ(::access(QByteArray(carpeta + "/caf\xe9.txt").constData(), F_OK), 0);
    EXPECT_NE(::access(QByteArray(carpeta + "/caf\xe8.txt").constData(), F_OK), 0);
    ASSERT_EQ(w.lv->topLevelItemCount(), 2);
    EXPECT_EQ(w.lv->topLevelItem(1)->text(0), QStringLiteral("café.txt"));
}
