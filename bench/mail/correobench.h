#pragma once

// What the mail benchmarks share: a local SMTP server (STARTTLS and login), the installation
// trusting its certificate, a test database with the sending account on that server, no one
// to answer questions, and the curl command-line program as the peer.
#include "database/databases.h"
#include "database/db_dll.h"
#include "database/session.h"
#include "platform/ui/dialogs.h"
#include "settings/config.h"
#include "tests/support/db/testdatabase.h"
#include "tests/support/programfolder.h"
#include "tests/support/pythonpeer.h"
#include "sharedwindows/msgboxtemporal.h"
#include "sharedwindows/msgboxtemporal_seam.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace correobench {

inline const QString Folder = QStringLiteral(KQ_MAIL_TEST_FOLDER);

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

// The server, the program folder and the database, signed in as ANA with the account
// ana@example.com on the server. Construct after QApplication.
struct Entorno
{
    Entorno()
        : server(Folder + QStringLiteral("/smtpserver.py"),
                 {out.path(), QStringLiteral("starttls"), QStringLiteral("ana@example.com"),
                  QStringLiteral("s3creto"), Folder + QStringLiteral("/localhost-cert.pem"),
                  Folder + QStringLiteral("/localhost-key.pem")})
    {
        if (!server.started())
            return;
        QFile ini(folder.filePath(QStringLiteral("Instalacion.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write(("[Correo]\r\nCertificados=" + Folder + "/localhost-cert.pem\r\n").toUtf8());
        ini.close();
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
        ui::installDialogs(&dialogs);
    }
    int mensajes() const
    {
        return int(QDir(out.path()).entryList({QStringLiteral("*.eml")}).size());
    }

    QTemporaryDir out;
    PythonPeer server;
    TempProgramFolder folder;
    TestDatabase tdb;
    Unattended dialogs;
};

// Milliseconds curl takes to send the text and the files (base64) to the recipients on the
// server; -1 when it fails.
inline qint64 envioCurl(const Entorno &e, const QStringList &destinatarios, const QString &texto,
                        const QStringList &archivos)
{
    QStringList args = {QStringLiteral("-sS"), QStringLiteral("--ssl-reqd"),
                        QStringLiteral("--cacert"), Folder + QStringLiteral("/localhost-cert.pem"),
                        QStringLiteral("--url"),
                        QStringLiteral("smtp://127.0.0.1:%1").arg(e.server.port()),
                        QStringLiteral("-u"), QStringLiteral("ana@example.com:s3creto"),
                        QStringLiteral("--mail-from"), QStringLiteral("ana@example.com")};
    for (const QString &d : destinatarios)
        args << QStringLiteral("--mail-rcpt") << d;
    args << QStringLiteral("-F") << u'=' + texto;
    for (const QString &p : archivos)
        args << QStringLiteral("-F") << QStringLiteral("=@%1;encoder=base64").arg(p);
    QElapsedTimer reloj;
    reloj.start();
    QProcess curl;
    curl.start(QStringLiteral("curl"), args);
    curl.waitForFinished(-1);
    const qint64 ms = reloj.elapsed();
    if (curl.exitCode() != 0) {
        std::fprintf(stderr, "curl failed (%d): %s\n", curl.exitCode(),
                     curl.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

} // namespace correobench
