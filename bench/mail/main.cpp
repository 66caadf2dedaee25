// F2 to the send form closed, for a mail with three 1 MB attachments to a local SMTP server
// (STARTTLS and login), against the curl command-line program sending the same three files to
// the same server in the same run. Target: under 1 s.
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "mail/frmenviar.h"
#include "platform/ui/dialogs.h"
#include "services/config.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/programfolder.h"
#include "tests/support/pythonpeer.h"
#include "windows/msgboxtemporal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

const QString Folder = QStringLiteral(KQ_MAIL_TEST_FOLDER);

// Nobody answers on a headless run: every question is written to standard error and answered
// with its first button, so a notice cannot stop the clock.
class Unattended : public ui::Dialogs
{
public:
    int messageBox(const QString &text, int style, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        ++questions;
        switch (style & 7) {
        case ui::YesNoCancel:
        case ui::YesNo: return ui::AnswerYes;
        case ui::RetryCancel: return ui::AnswerRetry;
        case ui::AbortRetryIgnore: return ui::AnswerAbort;
        default: return ui::AnswerOk;
        }
    }
    QString inputBox(const QString &, const QString &, const QString &d, bool *ok) override
    {
        if (ok)
            *ok = true;
        return d;
    }
    QString openFileName(const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString saveFileName(const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    [[noreturn]] void terminate(int exitCode) override { std::exit(exitCode); }

    int questions = 0;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir out;
    PythonPeer server(Folder + QStringLiteral("/smtpserver.py"),
                      {out.path(), QStringLiteral("starttls"), QStringLiteral("ana@example.com"),
                       QStringLiteral("s3creto"), Folder + QStringLiteral("/localhost-cert.pem"),
                       Folder + QStringLiteral("/localhost-key.pem")});
    if (!server.started()) {
        std::fprintf(stderr, "the SMTP server did not start\n");
        return 1;
    }
    TempProgramFolder folder;
    QFile ini(folder.filePath(QStringLiteral("Instalacion.ini")));
    ini.open(QIODevice::WriteOnly);
    ini.write(("[Correo]\r\nCertificados=" + Folder + "/localhost-cert.pem\r\n").toUtf8());
    ini.close();
    TestDatabase tdb;
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    gDB_Dll().OpenServerADODB(false, 3, tdb.connectionString(), false, false);
    sesion().usuario = QStringLiteral("ANA");
    GrabaDfg(QStringLiteral("email_server"), QStringLiteral("Otro"));
    GrabaDfg(QStringLiteral("email_usuario"), QStringLiteral("ana@example.com"));
    GrabaDfg(QStringLiteral("email_password"), QStringLiteral("s3creto"), QString(), false,
             QStringLiteral("DATOS"), false);
    GrabaDfg(QStringLiteral("eMail_OtroServer"), QStringLiteral("127.0.0.1"));
    GrabaDfg(QStringLiteral("email_puerto"), QString::number(server.port()));
    setMostradorMsgTemporal([](const QString &, int, const QString &, int) {});
    Unattended dialogs;
    ui::installDialogs(&dialogs);

    QTemporaryDir files;
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths << files.filePath(QStringLiteral("adjunto%1.bin").arg(i));
        QFile f(paths.last());
        f.open(QIODevice::WriteOnly);
        QByteArray block(1024 * 1024, Qt::Uninitialized);
        for (qint64 j = 0; j < block.size(); ++j)
            block[j] = char(j * 31 + i);
        f.write(block);
    }

    FrmEnviar &form = FrmEnviar::instancia();
    form.EnvioManual = true;
    form.setTexto(0, QStringLiteral("ventas@example.com"));
    form.setTexto(1, QStringLiteral("a@x;b@y"));
    form.muestra();
    form.setTexto(2, QStringLiteral("Tres adjuntos"));
    form.setTexto(3, QStringLiteral("Van los tres archivos."));
    form.txtAttach->setText(paths.join(u';'));
    QElapsedTimer ours;
    ours.start();
    form.Form_KeyDown(Qt::Key_F2, 0);
    const qint64 oursMs = ours.elapsed();
    if (form.cargado() || QDir(out.path()).entryList({QStringLiteral("*.eml")}).size() != 1) {
        std::fprintf(stderr, "the send did not complete\n");
        return 1;
    }

    QStringList args = {QStringLiteral("-sS"), QStringLiteral("--ssl-reqd"),
                        QStringLiteral("--cacert"), Folder + QStringLiteral("/localhost-cert.pem"),
                        QStringLiteral("--url"),
                        QStringLiteral("smtp://127.0.0.1:%1").arg(server.port()),
                        QStringLiteral("-u"), QStringLiteral("ana@example.com:s3creto"),
                        QStringLiteral("--mail-from"), QStringLiteral("ana@example.com"),
                        QStringLiteral("--mail-rcpt"), QStringLiteral("a@x"),
                        QStringLiteral("--mail-rcpt"), QStringLiteral("b@y"),
                        QStringLiteral("-F"), QStringLiteral("=Van los tres archivos.")};
    for (const QString &p : paths)
        args << QStringLiteral("-F") << QStringLiteral("=@%1;encoder=base64").arg(p);
    QElapsedTimer peer;
    peer.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), args);
    curl.waitForFinished(-1);
    const qint64 curlMs = peer.elapsed();
    if (curl.exitCode() != 0) {
        std::fprintf(stderr, "curl failed (%d): %s\n", curl.exitCode(),
                     curl.readAllStandardError().constData());
        return 1;
    }

    std::printf("F2 to form closed, 3 x 1 MB attachments: %lld ms (target 1000 ms); curl %lld ms; "
                "ratio %.2f\n",
                (long long)oursMs, (long long)curlMs,
                double(oursMs) / double(qMax<qint64>(curlMs, 1)));
    return oursMs < 1000 ? 0 : 2;
}
