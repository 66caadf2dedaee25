#include "platform/mail/smtp.h"
#include "tests/support/pythonpeer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Folder = QStringLiteral(KQ_MAIL_TEST_FOLDER);
const QString Cert = Folder + QStringLiteral("/localhost-cert.pem");

// A local SMTP server of the given mode, writing what it receives into a folder.
struct Peer
{
    explicit Peer(const QString &mode)
        : server(Folder + QStringLiteral("/smtpserver.py"),
                 {out.path(), mode, QStringLiteral("ana"), QStringLiteral("s3creto"), Cert,
                  Folder + QStringLiteral("/localhost-key.pem")})
    {
    }
    smtp::Server account(smtp::Security security, const QString &password = "s3creto") const
    {
        smtp::Server s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = server.port();
        s.user = QStringLiteral("ana");
        s.password = password;
        s.security = security;
        s.caFile = Cert;
        s.totalTimeoutMs = 20000;
        return s;
    }
    QJsonObject received(int n) const
    {
        QProcess read;
        read.start(QStringLiteral("/usr/bin/python3"),
                   {Folder + QStringLiteral("/readmail.py"),
                    out.filePath(QString::number(n) + QStringLiteral(".eml"))});
        read.waitForFinished(10000);
        return QJsonDocument::fromJson(read.readAllStandardOutput()).object();
    }
    int count() const
    {
        return int(QDir(out.path()).entryList({QStringLiteral("*.eml")}).size());
    }

    QTemporaryDir out;
    PythonPeer server;
};

smtp::Message message(const QString &attachment)
{
    smtp::Message m;
    m.from = QStringLiteral("ana@example.com");
    m.replyTo = QStringLiteral("ventas@example.com");
    m.to = {QStringLiteral("a@x"), QStringLiteral("b@y")};
    m.subject = QStringLiteral("Envío de factura Nº 12 — año 2024 con un asunto largo");
    m.text = QStringLiteral("Opción válida\r\nSegunda línea");
    m.html = QStringLiteral("<HTML><BODY>Opcion valida</BODY></HTML>");
    m.attachments = {attachment};
    return m;
}

} // namespace

TEST(Smtp, SendsOverBothTlsFormsWithLoginBodiesAndAttachment)
{
    QTemporaryDir dir;
    const QString attachment = dir.filePath(QStringLiteral("factura año.pdf"));
    QFile file(attachment);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(70000, 'x'));
    file.close();

    for (const auto &[mode, security] :
         {std::pair{QStringLiteral("starttls"), smtp::Security::StartTls},
          std::pair{QStringLiteral("implicit"), smtp::Security::Implicit}}) {
        SCOPED_TRACE(mode.toStdString());
        Peer peer(mode);
        ASSERT_TRUE(peer.server.started());
        EXPECT_TRUE(smtp::checkLogin(peer.account(security)).ok());
        const smtp::Result sent = smtp::send(peer.account(security), message(attachment));
        ASSERT_TRUE(sent.ok()) << sent.error.toStdString();
        ASSERT_EQ(peer.count(), 1);
        const QJsonObject got = peer.received(1);
        EXPECT_EQ(got[QStringLiteral("subject")].toString(), message(attachment).subject);
        EXPECT_EQ(got[QStringLiteral("envelope")].toObject()[QStringLiteral("rcpt_tos")]
                      .toVariant()
                      .toStringList(),
                  (QStringList{QStringLiteral("a@x"), QStringLiteral("b@y")}));
        EXPECT_EQ(got[QStringLiteral("reply_to")].toString(), QStringLiteral("ventas@example.com"));
        EXPECT_EQ(got[QStringLiteral("text")].toString().replace(QStringLiteral("\r\n"), "\n"),
                  QStringLiteral("Opción válida\nSegunda línea"));
        EXPECT_TRUE(got[QStringLiteral("html")].toString().contains(QStringLiteral("Opcion valida")));
        const QJsonObject adjunto = got[QStringLiteral("attachments")].toArray()[0].toObject();
        EXPECT_EQ(adjunto[QStringLiteral("name")].toString(), QStringLiteral("factura año.pdf"));
        EXPECT_EQ(adjunto[QStringLiteral("size")].toInt(), 70000);
    }
}

TEST(Smtp, RefusalsAreToldApartAndNothingIsSent)
{
    struct Case
    {
        const char *name;
        const char *mode;
        smtp::Security security;
        const char *password;
        bool trust;
        smtp::Result::Kind kind;
    };
    const Case cases[] = {
        {"wrong password", "starttls", smtp::Security::StartTls, "mala", true,
         smtp::Result::LoginRefused},
        {"no STARTTLS offered", "plain", smtp::Security::StartTls, "s3creto", true,
         smtp::Result::TlsFailed},
        {"certificate not trusted", "starttls", smtp::Security::StartTls, "s3creto", false,
         smtp::Result::TlsFailed},
        {"implicit TLS not spoken", "plain", smtp::Security::Implicit, "s3creto", true,
         smtp::Result::TlsFailed},
    };
    QTemporaryDir dir;
    const QString attachment = dir.filePath(QStringLiteral("a.txt"));
    QFile file(attachment);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("hola");
    file.close();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Peer peer(QString::fromLatin1(c.mode));
        ASSERT_TRUE(peer.server.started());
        smtp::Server account = peer.account(c.security, QString::fromLatin1(c.password));
        if (!c.trust)
            account.caFile.clear();
        const smtp::Result login = smtp::checkLogin(account);
        EXPECT_EQ(login.kind, c.kind) << login.error.toStdString();
        EXPECT_FALSE(login.error.contains(QStringLiteral("s3creto")));
        EXPECT_FALSE(smtp::send(account, message(attachment)).ok());
        EXPECT_EQ(peer.count(), 0);
    }

    smtp::Server closed;
    closed.host = QStringLiteral("127.0.0.1");
    closed.port = 1;
    EXPECT_EQ(smtp::checkLogin(closed).kind, smtp::Result::NoConnection);
}
