#include "platform/mail/smtp.h"
#include "tests/support/pythonpeer.h"
#include "tests/support/smtptransactions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

const QString Folder = QStringLiteral(KQ_MAIL_TEST_FOLDER);
const QString Cert = Folder + QStringLiteral("/localhost-cert.pem");

// A local SMTP server of the given mode, writing what it receives into a folder.
struct Peer
{
    explicit Peer(const QString &mode, const QString &behaviour = QStringLiteral("normal"))
        : server(Folder + QStringLiteral("/smtpserver.py"),
                 {out.path(), mode, QStringLiteral("ana"), QStringLiteral("s3creto"), Cert,
                  Folder + QStringLiteral("/localhost-key.pem"), behaviour})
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
        return s;
    }
    QByteArray raw(int n) const
    {
        QFile f(out.filePath(QString::number(n) + QStringLiteral(".eml")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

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

// The defects the reader found in a received message, but the one liberty the sender takes:
// RFC 2047 words in the type's name, the form old readers take.
QStringList unexpectedDefects(const QJsonObject &got)
{
    QStringList defects;
    for (const QJsonValue &d : got[QStringLiteral("defects")].toArray()) {
        if (!d.toString().startsWith(QStringLiteral("Content-Type: encoded word inside"))
            && d.toString() != QStringLiteral(
                   "Content-Type: missing trailing whitespace after encoded-word"))
            defects << d.toString();
    }
    return defects;
}

// Words of curl's own messages ("read function returned funny value", "Failed to connect to
// host port 25 after 0 ms: Connection refused", "Got unexpected smtp-server response") found in
// a text meant for the person.
QString curlEnglish(const QString &text)
{
    static const QRegularExpression english(
        QStringLiteral("\\b(failed|failure|funny|returned|could not|couldn't|connection "
                       "refused|unexpected|response|after \\d+ ms|timed out)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return english.match(text).captured(0);
}

QStringList numbered(int count, const QString &pattern = QStringLiteral("d%1@example.com"))
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << pattern.arg(i);
    return out;
}

// The envelopes the peer took, one list of recipients per transaction.
QList<QStringList> transactions(const Peer &peer)
{
    return smtpTransactions(peer.out.path());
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
        const char *words; // what the person reads, in the program's words
    };
    const Case cases[] = {
        {"wrong password", "starttls", smtp::Security::StartTls, "mala", true,
         smtp::Result::LoginRefused, ""},
        {"no STARTTLS offered", "plain", smtp::Security::StartTls, "s3creto", true,
         smtp::Result::TlsFailed, "no ofrece conexión segura"},
        {"certificate not trusted", "starttls", smtp::Security::StartTls, "s3creto", false,
         smtp::Result::TlsFailed, "certificado del servidor de correo está firmado por el mismo "
                                  "servidor"},
        {"implicit TLS not spoken", "plain", smtp::Security::Implicit, "s3creto", true,
         smtp::Result::TlsFailed, "conexión segura"},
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
        EXPECT_TRUE(login.error.contains(QString::fromUtf8(c.words))) << login.error.toStdString();
        EXPECT_FALSE(login.error.contains(QStringLiteral("s3creto")));
        EXPECT_FALSE(smtp::send(account, message(attachment)).ok());
        EXPECT_EQ(peer.count(), 0);
    }

    smtp::Server closed;
    closed.host = QStringLiteral("127.0.0.1");
    closed.port = 1;
    EXPECT_EQ(smtp::checkLogin(closed).kind, smtp::Result::NoConnection);
}

// What a strict reader (python's email, default policy) finds in the received headers and
// attachments.
TEST(Smtp, HeadersAndAttachmentsReadCleanlyByAStrictReader)
{
    QTemporaryDir dir;
    const QStringList files = {
        writeFile(dir, QStringLiteral("señal.pdf"), "%PDF-1.4"),
        writeFile(dir, QStringLiteral("remito ñ \"a\".txt"), "remito"),
        writeFile(dir, QStringLiteral("datos.zzq"), "datos"),
        writeFile(dir, QStringLiteral("Presupuesto año 2026 — señalización de la obra número "
                                      "cuarenta y dos, versión definitiva.pdf"),
                  "%PDF-1.4"),
    };
    Peer peer(QStringLiteral("starttls"));
    ASSERT_TRUE(peer.server.started());
    smtp::Message m = message(files[0]);
    m.attachments = files;
    QStringList ids;
    for (int n = 1; n <= 2; ++n) {
        const qint64 sentAt = QDateTime::currentSecsSinceEpoch();
        const smtp::Result sent = smtp::send(peer.account(smtp::Security::StartTls), m);
        ASSERT_TRUE(sent.ok()) << sent.error.toStdString();
        const QJsonObject got = peer.received(n);
        const QStringList defects = unexpectedDefects(got);
        EXPECT_TRUE(defects.isEmpty()) << defects.join(u'\n').toStdString();
        EXPECT_TRUE(got[QStringLiteral("seven_bit")].toBool());
        EXPECT_EQ(got[QStringLiteral("from")].toString(), QStringLiteral("ana@example.com"));
        const QString date = got[QStringLiteral("date")].toString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral(
                        "^(Mon|Tue|Wed|Thu|Fri|Sat|Sun), \\d{2} "
                        "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \\d{4} "
                        "\\d{2}:\\d{2}:\\d{2} [+-]\\d{4}$"))
                        .match(date)
                        .hasMatch())
            << date.toStdString();
        EXPECT_NEAR(got[QStringLiteral("date_epoch")].toDouble(), double(sentAt), 60.0)
            << got[QStringLiteral("date_error")].toString().toStdString();
        EXPECT_EQ(got[QStringLiteral("date_utc_offset")].toInt(-1),
                  QDateTime::currentDateTime().offsetFromUtc());
        const QString id = got[QStringLiteral("message_id")].toString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^<[^<>@\\s]+@example\\.com>$"))
                        .match(id)
                        .hasMatch())
            << id.toStdString();
        ids << id;

        QStringList names;
        QStringList types;
        for (const QJsonValue &a : got[QStringLiteral("attachments")].toArray()) {
            names << a.toObject()[QStringLiteral("name")].toString();
            types << a.toObject()[QStringLiteral("type")].toString();
        }
        QStringList sentNames;
        for (const QString &f : files)
            sentNames << QFileInfo(f).fileName();
        EXPECT_EQ(names, sentNames);
        EXPECT_EQ(types, (QStringList{QStringLiteral("application/pdf"),
                                      QStringLiteral("text/plain"),
                                      QStringLiteral("application/octet-stream"),
                                      QStringLiteral("application/pdf")}));
    }
    EXPECT_NE(ids[0], ids[1]);
}

TEST(Smtp, LineBreaksInAddressesOrHeaderTextsAreRefusedBeforeAnythingIsSent)
{
    struct Case
    {
        const char *name;
        void (*spoil)(smtp::Message &);
    };
    const Case cases[] = {
        {"sender", [](smtp::Message &m) { m.from += QStringLiteral("\r\nRCPT TO:<victima@x>"); }},
        {"reply-to", [](smtp::Message &m) { m.replyTo += QStringLiteral("\r\nBcc: victima@x"); }},
        {"reply-to not an address", [](smtp::Message &m) { m.replyTo = QStringLiteral("ventas"); }},
        {"recipient", [](smtp::Message &m) { m.to[1] += QStringLiteral("\nvictima@x"); }},
        {"subject", [](smtp::Message &m) { m.subject += QStringLiteral("\r\nBcc: victima@x"); }},
    };
    QTemporaryDir dir;
    const QString attachment = writeFile(dir, QStringLiteral("a.txt"), "a");
    Peer peer(QStringLiteral("starttls"));
    ASSERT_TRUE(peer.server.started());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        smtp::Message m = message(attachment);
        c.spoil(m);
        const smtp::Result sent = smtp::send(peer.account(smtp::Security::StartTls), m);
        EXPECT_EQ(sent.kind, smtp::Result::Invalid) << sent.error.toStdString();
        EXPECT_EQ(peer.count(), 0);
    }
}

// Each failure is told as it is, in the program's words: the whole message (its final dot
// included) is said to have reached the server only when it did, and a time-out is never a
// missing connection.
TEST(Smtp, FailuresAreToldAsTheyAre)
{
    struct Case
    {
        const char *behaviour;
        int attachmentSize;
        smtp::Result::Kind kind;
        const char *words;
    };
    const Case cases[] = {
        {"silent-at-data", 200000, smtp::Result::Stalled, "dejó de responder"},
        // Our socket's queue emptied: the server's side took the bytes, but whether the
        // server read them it never said.
        {"silent-after-data", 200000, smtp::Result::Unconfirmed, "salió completo"},
        {"refuse:b@y", 200000, smtp::Result::Refused,
         "El servidor rechazó el destinatario b@y: 550 5.1.1 <b@y>: Recipient address rejected"},
        {"drop-in-data", 4000000, smtp::Result::Dropped,
         "Se cortó la conexión con el servidor de correo mientras se enviaba el mensaje"},
        {"size:100000", 200000, smtp::Result::Refused,
         "es más grande de lo que acepta el servidor de correo: 552"},
        {"mute", 200000, smtp::Result::Stalled, "no completó la conexión en 1 segundos"},
        {"busy", 200000, smtp::Result::Refused,
         "al conectarse respondió «421 4.3.2 Service not available»"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behaviour);
        const QString attachment =
            writeFile(dir, QStringLiteral("a.txt"), QByteArray(c.attachmentSize, 'a'));
        Peer peer(QStringLiteral("starttls"), QString::fromLatin1(c.behaviour));
        ASSERT_TRUE(peer.server.started());
        smtp::Server account = peer.account(smtp::Security::StartTls);
        account.stallTimeoutMs = 2000;
        account.connectTimeoutMs = 1000;
        QElapsedTimer clock;
        clock.start();
        const smtp::Result sent = smtp::send(account, message(attachment));
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(sent.kind, c.kind) << sent.error.toStdString();
        EXPECT_TRUE(sent.error.contains(QString::fromUtf8(c.words))) << sent.error.toStdString();
        if (c.kind != smtp::Result::Unconfirmed) {
            EXPECT_FALSE(sent.error.contains(QStringLiteral("completo")));
        }
        EXPECT_FALSE(sent.error.contains(QStringLiteral("recibió")));
        EXPECT_TRUE(curlEnglish(sent.error).isEmpty()) << sent.error.toStdString();
        EXPECT_EQ(peer.count(), c.kind == smtp::Result::Unconfirmed ? 1 : 0);
    }
}

// A large message over a slow line takes many times the stall bound and is never cut while
// its bytes move, also while the last of them drain from the socket after curl handed them
// over. (Plain text here: a TLS peer would hold the bytes in its own buffers, where they move
// unseen.)
TEST(Smtp, ASendThatKeepsMovingIsNeverCut)
{
    QTemporaryDir dir;
    const QString attachment = writeFile(dir, QStringLiteral("a.bin"), QByteArray(400000, 'a'));
    Peer peer(QStringLiteral("plain"), QStringLiteral("slow:200000"));
    ASSERT_TRUE(peer.server.started());
    smtp::Server account = peer.account(smtp::Security::None);
    account.stallTimeoutMs = 1000;
    QElapsedTimer clock;
    clock.start();
    const smtp::Result sent = smtp::send(account, message(attachment));
    EXPECT_TRUE(sent.ok()) << sent.error.toStdString();
    EXPECT_GT(clock.elapsed(), 2 * account.stallTimeoutMs);
    EXPECT_EQ(peer.count(), 1);
}

// Two hundred recipients and a long subject reach a server that refuses lines over 998
// octets: address lists fold after their commas, subjects at blanks, and a run without a blank
// becomes encoded words. No header line passes 78 characters.
TEST(Smtp, ManyRecipientsAndALongSubjectFoldIntoShortLines)
{
    QTemporaryDir dir;
    smtp::Message m = message(writeFile(dir, QStringLiteral("a.txt"), "a"));
    m.to.clear();
    for (int i = 0; i < 200; ++i)
        m.to << QStringLiteral("destinatario.numero%1@empresa-de-ejemplo.com.ar").arg(i);
    QString subject = QStringLiteral("Presupuesto  de la obra número 42:");
    while (subject.size() < 1300)
        subject += QStringLiteral(" renglón con palabras comunes y algunas más largas");
    subject += u' ' + QString(200, u'x') + QStringLiteral(" fin");
    m.subject = subject;
    Peer peer(QStringLiteral("starttls"));
    ASSERT_TRUE(peer.server.started());
    const smtp::Result sent = smtp::send(peer.account(smtp::Security::StartTls), m);
    ASSERT_TRUE(sent.ok()) << sent.error.toStdString();
    const QJsonObject got = peer.received(1);
    EXPECT_EQ(got[QStringLiteral("envelope")].toObject()[QStringLiteral("rcpt_tos")].toArray().size(),
              200);
    EXPECT_EQ(got[QStringLiteral("to")].toString().split(QStringLiteral(", ")).size(), 200);
    EXPECT_EQ(got[QStringLiteral("subject")].toString(), subject);
    EXPECT_TRUE(got[QStringLiteral("defects")].toArray().isEmpty())
        << QJsonDocument(got[QStringLiteral("defects")].toArray()).toJson().toStdString();
    const QByteArray raw = peer.raw(1);
    const QByteArray headers = raw.left(raw.indexOf("\r\n\r\n"));
    for (const QByteArray &line : headers.split('\n')) {
        // curl's own type line carries its boundary: longer, but far from the limit.
        const int limit = line.startsWith("Content-Type: multipart/mixed; boundary=") ? 998 : 78;
        EXPECT_LE(line.size(), limit + 1) << line.toStdString(); // with its CR
    }
}

// A name or subject typed like an encoded word reaches the reader as typed, not decoded, and a
// long name beyond Latin letters is cut between whole characters.
TEST(Smtp, NamesAndSubjectsArriveAsTyped)
{
    QTemporaryDir dir;
    const QStringList files = {
        writeFile(dir, QStringLiteral("=?utf-8?q?evil.exe?="), "x"),
        writeFile(dir, QStringLiteral("Смета на строительство склада и офиса компании в городе "
                                      "Новосибирск.pdf"),
                  "%PDF-1.4"),
        writeFile(dir, QStringLiteral("見積書・倉庫と事務所の建設・最終版・二〇二六年十二月.pdf"),
                  "%PDF-1.4"),
    };
    Peer peer(QStringLiteral("starttls"));
    ASSERT_TRUE(peer.server.started());
    smtp::Message m = message(files[0]);
    m.attachments = files;
    m.subject = QStringLiteral("=?utf-8?q?evil.exe?=");
    const smtp::Result sent = smtp::send(peer.account(smtp::Security::StartTls), m);
    ASSERT_TRUE(sent.ok()) << sent.error.toStdString();
    const QJsonObject got = peer.received(1);
    EXPECT_EQ(got[QStringLiteral("subject")].toString(), m.subject);
    QStringList names;
    for (const QJsonValue &a : got[QStringLiteral("attachments")].toArray())
        names << a.toObject()[QStringLiteral("name")].toString();
    QStringList sentNames;
    for (const QString &f : files)
        sentNames << QFileInfo(f).fileName();
    EXPECT_EQ(names, sentNames);
    const QStringList defects = unexpectedDefects(got);
    EXPECT_TRUE(defects.isEmpty()) << defects.join(u'\n').toStdString();
}

// Domains beyond ASCII go as A-labels, in the envelope and the header alike; a local part
// beyond ASCII goes only to a server that offers SMTPUTF8; invisible and separator characters
// make no address.
TEST(Smtp, AddressesBeyondAscii)
{
    QTemporaryDir dir;
    const QString attachment = writeFile(dir, QStringLiteral("a.txt"), "a");
    struct Case
    {
        const char *behaviour;
        const char *to;
        smtp::Result::Kind kind;
        const char *envelope; // the recipient as the server got it
    };
    const Case cases[] = {
        {"normal", "ventas@compañía.com.ar", smtp::Result::Ok, "ventas@xn--compaa-7va5a.com.ar"},
        {"normal", "josé@example.com", smtp::Result::Invalid, ""},
        {"smtputf8", "josé@compañía.com.ar", smtp::Result::Ok, "josé@xn--compaa-7va5a.com.ar"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to);
        Peer peer(QStringLiteral("starttls"), QString::fromLatin1(c.behaviour));
        ASSERT_TRUE(peer.server.started());
        smtp::Message m = message(attachment);
        m.to = {QString::fromUtf8(c.to)};
        const smtp::Result sent = smtp::send(peer.account(smtp::Security::StartTls), m);
        EXPECT_EQ(sent.kind, c.kind) << sent.error.toStdString();
        if (c.kind != smtp::Result::Ok) {
            EXPECT_TRUE(sent.error.contains(QStringLiteral("SMTPUTF8"))) << sent.error.toStdString();
            EXPECT_EQ(peer.count(), 0);
            continue;
        }
        ASSERT_EQ(peer.count(), 1);
        const QJsonObject got = peer.received(1);
        const QJsonObject envelope = got[QStringLiteral("envelope")].toObject();
        EXPECT_EQ(envelope[QStringLiteral("rcpt_tos")].toArray()[0].toString(),
                  QString::fromUtf8(c.envelope));
        const QByteArray raw = peer.raw(1);
        const QByteArray to = raw.mid(raw.indexOf("\r\nTo: ") + 2).split('\r').value(0);
        EXPECT_EQ(to, QByteArray("To: <" + QByteArray(c.envelope) + ">"));
        const bool utf8 = QByteArray(c.behaviour) == "smtputf8";
        EXPECT_EQ(envelope[QStringLiteral("mail_options")].toVariant().toStringList().contains(
                      QStringLiteral("SMTPUTF8")),
                  utf8);
    }
    for (const QString &bad : {QStringLiteral("a\u2028b@example.com"),
                               QStringLiteral("ab@exam\u200Bple.com"),
                               QStringLiteral("a\u00A0b@example.com"),
                               QStringLiteral("ab@example.com\u2029"),
                               QStringLiteral("ab@example\u202E.com")})
        EXPECT_FALSE(smtp::isAddress(bad)) << bad.toStdString();
    EXPECT_TRUE(smtp::isAddress(QStringLiteral("josé@compañía.com.ar")));
}

// A server that takes only so many recipients in a transaction (452, or the 552 of old, with
// x.5.3: RFC 5321 §4.5.3.1.10) gets the message in batches of as many as it took: each
// recipient once, the same message in every batch. A permanent refusal in a later batch stops
// the send and says how many it had reached; a limit of none is a refusal.
TEST(Smtp, ARecipientLimitSendsInBatches)
{
    struct Case
    {
        const char *behaviour;
        int recipients;
        smtp::Result::Kind kind;
        QList<int> taken; // recipients per transaction the server took the message for
        QStringList words;
    };
    const Case cases[] = {
        {"limit:100", 150, smtp::Result::Ok, {100, 50}, {}},
        {"limit552:40", 100, smtp::Result::Ok, {40, 40, 20}, {}},
        {"limit:3+refuse:d4@example.com", 7, smtp::Result::Refused, {3},
         {QStringLiteral("El servidor rechazó el destinatario d4@example.com: 550"),
          QStringLiteral("ya había llegado a los primeros 3 de los 7 destinatarios; a los otros "
                         "4 no se envió")}},
        {"limit:0", 5, smtp::Result::Refused, {},
         {QStringLiteral("El servidor rechazó el destinatario d0@example.com: 452 4.5.3")}},
        // Replies of several lines: the count of recipients taken, and a full mailbox that is
        // no limit.
        {"limit:3+multiline", 7, smtp::Result::Ok, {3, 3, 1}, {}},
        {"full:d3@example.com", 7, smtp::Result::Refused, {},
         {QStringLiteral("El servidor rechazó el destinatario d3@example.com: 452-4.2.2")}},
    };
    QTemporaryDir dir;
    const QString attachment = writeFile(dir, QStringLiteral("a.txt"), "a");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behaviour);
        Peer peer(QStringLiteral("starttls"), QString::fromLatin1(c.behaviour));
        ASSERT_TRUE(peer.server.started());
        smtp::Message m = message(attachment);
        m.to = numbered(c.recipients);
        const smtp::Result sent = smtp::send(peer.account(smtp::Security::StartTls), m);
        EXPECT_EQ(sent.kind, c.kind) << sent.error.toStdString();
        for (const QString &w : c.words)
            EXPECT_TRUE(sent.error.contains(w)) << sent.error.toStdString();
        const QList<QStringList> got = transactions(peer);
        QList<int> sizes;
        QStringList reached;
        for (const QStringList &t : got) {
            sizes << int(t.size());
            reached += t;
        }
        EXPECT_EQ(sizes, c.taken);
        EXPECT_EQ(reached, m.to.mid(0, reached.size()));
        EXPECT_EQ(sent.recipients, reached.size());
        if (c.kind != smtp::Result::Ok)
            continue;
        EXPECT_TRUE(sent.error.isEmpty()) << sent.error.toStdString();
        EXPECT_EQ(sent.batches, c.taken.size());
        EXPECT_EQ(sent.batchLimit, c.taken.first());
        QStringList ids;
        for (int n = 1; n <= peer.count(); ++n) {
            const QJsonObject one = peer.received(n);
            ids << one[QStringLiteral("message_id")].toString();
            EXPECT_EQ(one[QStringLiteral("to")].toString().split(QStringLiteral(", ")).size(),
                      c.recipients);
        }
        ids.removeDuplicates();
        EXPECT_EQ(ids.size(), 1);
    }
}

// A batch that went whole but was never confirmed is told apart from those that went and
// from those that did not: sending again to "the others" must not reach it twice.
TEST(Smtp, ABatchInDoubtIsToldApartFromTheRest)
{
    QTemporaryDir dir;
    Peer peer(QStringLiteral("starttls"), QStringLiteral("limit:3+silent-from:2"));
    ASSERT_TRUE(peer.server.started());
    smtp::Server account = peer.account(smtp::Security::StartTls);
    account.stallTimeoutMs = 2000;
    smtp::Message m = message(writeFile(dir, QStringLiteral("a.txt"), "a"));
    m.to = numbered(7);
    const smtp::Result sent = smtp::send(account, m);
    EXPECT_EQ(sent.kind, smtp::Result::Unconfirmed) << sent.error.toStdString();
    EXPECT_EQ(sent.recipients, 3);
    EXPECT_TRUE(sent.error.contains(
        QStringLiteral("ya había llegado a los primeros 3 de los 7 destinatarios; a los 3 "
                       "siguientes puede que haya llegado (el servidor no lo confirmó); a los "
                       "otros 1 no se envió.")))
        << sent.error.toStdString();
}

// A watcher on another thread follows the bytes and stops the send: it ends within about a
// second, whether it was waiting for the server's greeting or sending the message, and says
// what went.
TEST(Smtp, AWatchedSendCanBeStopped)
{
    struct Case
    {
        const char *behaviour;
        int attachmentSize;
        const char *words;
        bool moving; // the message was going out when stopped
    };
    const Case cases[] = {
        {"slow:100000", 600000, "Se detuvo el envío: el mensaje no se envió (habían salido",
         true},
        {"mute", 1000, "Se detuvo el envío antes de mandar el mensaje: no se envió", false},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.behaviour);
        const QString attachment =
            writeFile(dir, QStringLiteral("a.bin"), QByteArray(c.attachmentSize, 'a'));
        Peer peer(QStringLiteral("plain"), QString::fromLatin1(c.behaviour));
        ASSERT_TRUE(peer.server.started());
        smtp::Watch watch;
        QElapsedTimer clock;
        clock.start();
        qint64 stoppedAt = 0;
        qint64 sentAtStop = 0;
        qint64 totalAtStop = 0;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            sentAtStop = watch.sent;
            totalAtStop = watch.total;
            stoppedAt = clock.elapsed();
            watch.stop = true;
        });
        const smtp::Result sent =
            smtp::send(peer.account(smtp::Security::None), message(attachment), &watch);
        const qint64 ended = clock.elapsed();
        stopper.join();
        EXPECT_EQ(sent.kind, smtp::Result::Stopped) << sent.error.toStdString();
        EXPECT_TRUE(sent.error.contains(QString::fromUtf8(c.words))) << sent.error.toStdString();
        EXPECT_LT(ended - stoppedAt, 2500);
        EXPECT_EQ(peer.count(), 0);
        if (c.moving) {
            EXPECT_GT(sentAtStop, 0);
            EXPECT_LT(sentAtStop, totalAtStop);
        }
    }
}

// Curl opens an attachment only when its turn comes: one deleted while the send runs (here
// while the server takes its time to answer DATA) is named, in the program's words, and
// nothing was sent.
TEST(Smtp, AnAttachmentDeletedDuringTheSendIsNamed)
{
    QTemporaryDir dir;
    Peer peer(QStringLiteral("plain"), QStringLiteral("pause:2"));
    ASSERT_TRUE(peer.server.started());
    smtp::Message m = message(writeFile(dir, QStringLiteral("a.bin"), QByteArray(3000, 'a')));
    m.attachments << writeFile(dir, QStringLiteral("remito 12.txt"), "remito");
    std::thread remover([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        QFile::remove(m.attachments.last());
    });
    const smtp::Result sent = smtp::send(peer.account(smtp::Security::None), m);
    remover.join();
    EXPECT_EQ(sent.kind, smtp::Result::Other);
    EXPECT_TRUE(sent.error.contains(QStringLiteral("No se pudo leer el adjunto remito 12.txt")))
        << sent.error.toStdString();
    EXPECT_TRUE(sent.error.contains(QStringLiteral("no se envió")));
    EXPECT_TRUE(curlEnglish(sent.error).isEmpty()) << sent.error.toStdString();
    EXPECT_EQ(peer.count(), 0);
}

// A port where nobody listens names the server and the port, a name that does not resolve
// names the host: each says what to check, neither blames the internet connection alone.
TEST(Smtp, AServerThatCannotBeReachedIsNamed)
{
    struct Case
    {
        const char *host;
        int port;
        QStringList words;
    };
    const Case cases[] = {
        {"127.0.0.1", 1,
         {QStringLiteral("El servidor de correo 127.0.0.1 no acepta conexiones en el puerto 1"),
          QStringLiteral("Verifique el servidor y el puerto")}},
        {"servidor-de-correo.invalid", 587,
         {QStringLiteral("No se encuentra el servidor de correo «servidor-de-correo.invalid»"),
          QStringLiteral("Verifique que el nombre del servidor esté bien escrito")}},
    };
    QTemporaryDir dir;
    const QString attachment = writeFile(dir, QStringLiteral("a.txt"), "a");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.host);
        smtp::Server server;
        server.host = QString::fromLatin1(c.host);
        server.port = c.port;
        for (const smtp::Result &r :
             {smtp::checkLogin(server), smtp::send(server, message(attachment))}) {
            EXPECT_EQ(r.kind, smtp::Result::NoConnection);
            for (const QString &w : c.words)
                EXPECT_TRUE(r.error.contains(w)) << r.error.toStdString();
            EXPECT_TRUE(curlEnglish(r.error).isEmpty()) << r.error.toStdString();
        }
    }
}
