#include "ftp/cftp.h"
#include "ftp/frmmainftp.h"
#include "tests/ftp/ftpserver.h"
#include "tests/ftp/localkeyring.h"
#include "platform/protect/secretstore.h"
#include "tests/support/scopedenv.h"
#include "tests/support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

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
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("SWFTPCliente"), QStringLiteral("SWFTPCliente")).clear();
        ASSERT_TRUE(server.started());
    }

    void fill(frmMainFTP &w, const QString &password)
    {
        w.Puerto = server.port();
        w.txtServer->setText(QStringLiteral("127.0.0.1"));
        w.txtUser->setText(LocalFtpServer::user());
        w.txtPassword->setText(password);
    }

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
