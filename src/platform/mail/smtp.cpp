#include "platform/mail/smtp.h"
#include "platform/mail/failurewords.h"
#include "platform/mail/headerencoding.h"
#include "platform/mail/transfer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace smtp {

namespace {

int unacknowledgedBytes(curl_socket_t socket)
{
    int queued = -1;
    if (socket == CURL_SOCKET_BAD || ::ioctl(socket, SIOCOUTQ, &queued) != 0)
        return -1;
    return queued;
}

int trace(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *d = static_cast<Dialogue *>(user);
    d->lastProgress.restart();
    const QByteArray line = QByteArray(data, qsizetype(size)).trimmed();
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    if (type == CURLINFO_HEADER_OUT && line.startsWith("EHLO"))
        d->smtpUtf8 = false;
    if (type == CURLINFO_HEADER_IN) {
        d->greeted = true;
        const QByteArray upper = line.toUpper();
        if ((upper.startsWith("250-") || upper.startsWith("250 "))
            && upper.mid(4).split(' ').value(0) == "SMTPUTF8")
            d->smtpUtf8 = true;
    }
    if (type == CURLINFO_HEADER_OUT) {
        static const char *const envelope[] = {"MAIL FROM:", "RCPT TO:", "DATA", "EHLO", "HELO",
                                               "STARTTLS", "QUIT", "NOOP"};
        d->lastCommand = "AUTH";
        for (const char *command : envelope) {
            if (line.startsWith(command))
                d->lastCommand = line;
        }
    } else {
        if (d->dataAccepted)
            d->finalReply = true;
        // a reply of several lines counts once, at its last line ("250-..." goes on)
        if (d->lastCommand.startsWith("RCPT TO:")
            && (line.startsWith("250") || line.startsWith("251"))
            && (line.size() < 4 || line.at(3) != '-'))
            ++d->acceptedRecipients;
        if (line.startsWith("354"))
            d->dataAccepted = true;
        if ((line.startsWith('4') || line.startsWith('5')) && d->refusedReply.isEmpty()) {
            d->refusedCommand = d->lastCommand;
            d->refusedReply = line;
        }
    }
    return 0;
}

int progress(void *user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
{
    auto *d = static_cast<Dialogue *>(user);
    if (ulnow != d->uploaded) {
        d->uploaded = ulnow;
        d->lastProgress.restart();
    }
    d->uploadTotal = ultotal;
    // On a slow line the socket's own buffer drains for a long while after curl has handed it
    // the last byte: that is the message still moving.
    const int queued = unacknowledgedBytes(d->socket);
    if (queued != d->unacknowledged) {
        d->unacknowledged = queued;
        d->lastProgress.restart();
    }
    if (d->watch) {
        d->watch->sent = d->bytesBefore + d->acknowledged();
        if (ultotal > 0)
            d->watch->total = d->bytesBefore + ultotal * d->batchesLeft;
        // Curl calls here at least once a second, also while nothing moves.
        if (d->watch->stop) {
            d->stopped = true;
            // Closed with a reset: what still waits in our socket, the final dot perhaps, is
            // dropped instead of delivered after the stop.
            if (d->socket != CURL_SOCKET_BAD) {
                const linger reset = {1, 0};
                ::setsockopt(d->socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
                ::shutdown(d->socket, SHUT_RD);
            }
            return 1;
        }
    }
    if (d->lastProgress.elapsed() > d->stallMs) {
        d->stalled = true;
        // Nothing more is waited for, not even the answer to QUIT.
        if (d->socket != CURL_SOCKET_BAD)
            ::shutdown(d->socket, SHUT_RDWR);
        return 1;
    }
    return 0;
}

int keepSocket(void *user, curl_socket_t socket, curlsocktype)
{
    static_cast<Dialogue *>(user)->socket = socket;
    return CURL_SOCKOPT_OK;
}

// Read after the addresses were checked, which refuse control characters.
bool asciiLocalPart(const QString &address)
{
    return plainAscii(address.trimmed().section(u'@', 0, -2));
}

void connect(Transfer &t, const Server &server, Watch *watch)
{
    t.host = server.host.trimmed();
    t.port = server.port;
    t.dialogue.watch = watch;
    const QString scheme = server.security == Security::Implicit ? QStringLiteral("smtps")
                                                                  : QStringLiteral("smtp");
    QString host = server.host.trimmed();
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    const QString url = QStringLiteral("%1://%2:%3").arg(scheme, host).arg(server.port);
    curl_easy_setopt(t.curl, CURLOPT_URL, t.text(url));
    curl_easy_setopt(t.curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(t.curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.curl, CURLOPT_CONNECTTIMEOUT_MS, long(server.connectTimeoutMs));
    // No bound on the whole send: a large message on a slow line takes what it takes, and a
    // server that stops is caught by the stall bound below.
    curl_easy_setopt(t.curl, CURLOPT_TIMEOUT_MS, 0L);
    curl_easy_setopt(t.curl, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(t.curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(t.curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!server.caFile.isEmpty())
        curl_easy_setopt(t.curl, CURLOPT_CAINFO, t.text(server.caFile));
    if (server.security == Security::StartTls)
        curl_easy_setopt(t.curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!server.user.isEmpty()) {
        curl_easy_setopt(t.curl, CURLOPT_USERNAME, t.text(server.user));
        curl_easy_setopt(t.curl, CURLOPT_PASSWORD, t.text(server.password));
    }
    // The dialogue is followed to tell what the server refused and when it went silent.
    t.dialogue.stallMs = server.stallTimeoutMs;
    t.dialogue.connectMs = server.connectTimeoutMs;
    t.dialogue.lastProgress.start();
    curl_easy_setopt(t.curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(t.curl, CURLOPT_DEBUGFUNCTION, trace);
    curl_easy_setopt(t.curl, CURLOPT_DEBUGDATA, &t.dialogue);
    curl_easy_setopt(t.curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(t.curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(t.curl, CURLOPT_XFERINFODATA, &t.dialogue);
    curl_easy_setopt(t.curl, CURLOPT_SOCKOPTFUNCTION, keepSocket);
    curl_easy_setopt(t.curl, CURLOPT_SOCKOPTDATA, &t.dialogue);
}

// The reply's numbers: 452, and 4.5.3 when the server gives the detail.
bool tooManyRecipients(const Dialogue &d)
{
    if (!d.refusedCommand.startsWith("RCPT TO:"))
        return false;
    // "452 4.5.3 ..." or the first line of several, "452-4.2.2 ...": by position
    const QByteArray code = d.refusedReply.left(3);
    if (code != "452" && code != "552") // RFC 5321 §4.5.3.1.10: 552 meant the same once
        return false;
    static const QRegularExpression enhanced(QStringLiteral("^[245]\\.\\d{1,3}\\.\\d{1,3}$"));
    const QString detail = QString::fromLatin1(d.refusedReply.mid(4).split(' ').value(0));
    return !enhanced.match(detail).hasMatch() || detail.mid(1) == QStringLiteral(".5.3");
}

void addPart(curl_mime *mime, const QString &body, const char *type)
{
    curl_mimepart *part = curl_mime_addpart(mime);
    const QByteArray data = quotedPrintable(body.toUtf8());
    curl_mime_data(part, data.constData(), size_t(data.size()));
    curl_mime_type(part, type);
    curl_mime_headers(part,
                      curl_slist_append(nullptr, "Content-Transfer-Encoding: quoted-printable"),
                      1);
}

// One file, typed by its name; the name in RFC 2231 for today's readers and as RFC 2047 words
// in the type for older ones.
bool addAttachment(Transfer &t, const QString &path)
{
    curl_mimepart *part = curl_mime_addpart(t.mime);
    if (curl_mime_filedata(part, QFile::encodeName(path).constData()) != CURLE_OK)
        return false;
    curl_mime_filename(part, nullptr);
    const QString name = QFileInfo(path).fileName();
    const QByteArray type =
        QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1();
    const QByteArray typeName =
        needsEncoding(name) ? "\"" + encodedWords(name) + "\"" : quotedString(name);
    const QByteArray contentType = type + "; name=" + typeName;
    curl_mime_type(part, contentType.constData());
    const QByteArray disposition = "Content-Disposition: attachment; " + dispositionFilename(name);
    curl_slist *headers = curl_slist_append(nullptr, disposition.constData());
    curl_mime_headers(part, headers, 1);
    curl_mime_encoder(part, "base64");
    return true;
}

} // namespace

bool isAddress(const QString &address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[^@\\s<>()\\[\\],;:\"]+@[^@\\s<>()\\[\\],;:\"]+$"));
    for (QChar c : address) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
        // Invisible characters and line or paragraph separators make an address that reads
        // as another one, or breaks a header line in some readers.
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    if (!pattern.match(address).hasMatch())
        return false;
    const QString domain = address.section(u'@', -1);
    const QByteArray ace = QUrl::toAce(domain);
    // A path holds at most 256 octets with its brackets (RFC 5321).
    return !ace.isEmpty() && wireAddress(address).size() <= 254;
}

namespace {

// A text as the user should see it in a refusal: line breaks shown, not obeyed.
QString shown(const QString &text)
{
    return QString(text).replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
}

// Why the message cannot go out as it is; empty when it can.
QString invalidity(const Message &message)
{
    if (!isAddress(message.from.trimmed()))
        return QStringLiteral("La dirección del remitente no es válida: ") + shown(message.from);
    if (!message.replyTo.trimmed().isEmpty() && !isAddress(message.replyTo.trimmed()))
        return QStringLiteral("La dirección de respuesta no es válida: ")
            + shown(message.replyTo);
    for (const QString &to : message.to) {
        if (!isAddress(to.trimmed()))
            return QStringLiteral("La dirección del destinatario no es válida: ") + shown(to);
    }
    if (message.subject.contains(u'\r') || message.subject.contains(u'\n'))
        return QStringLiteral("El asunto no puede tener saltos de línea: ")
            + shown(message.subject);
    return QString();
}

} // namespace

// Greets, logs in and asks NOOP: what a log-in check and the SMTPUTF8 question both need.
static CURLcode greetAndNoop(Transfer &t, const Server &server, Watch *watch)
{
    connect(t, server, watch);
    curl_easy_setopt(t.curl, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(t.curl, CURLOPT_NOBODY, 1L);
    return curl_easy_perform(t.curl);
}

Result checkLogin(const Server &server, Watch *watch)
{
    Transfer t;
    if (!t.curl)
        return failed(Result::Other, QStringLiteral("No se pudo iniciar la conexión SMTP"));
    return outcome(greetAndNoop(t, server, watch), t);
}

namespace {

// One transaction: the envelope to `recipients`, the message as `headers` and the parts say.
CURLcode sendBatch(Transfer &t, const Server &server, const Message &message,
                   const QStringList &recipients, const QByteArrayList &headers, Watch *watch,
                   QString *unreadable)
{
    connect(t, server, watch);
    curl_easy_setopt(t.curl, CURLOPT_MAIL_FROM,
                     t.text(QString::fromUtf8(angleAddress(message.from))));
    for (const QString &to : recipients)
        t.recipients = curl_slist_append(t.recipients, angleAddress(to).constData());
    curl_easy_setopt(t.curl, CURLOPT_MAIL_RCPT, t.recipients);
    for (const QByteArray &line : headers)
        t.headers = curl_slist_append(t.headers, line.constData());
    curl_easy_setopt(t.curl, CURLOPT_HTTPHEADER, t.headers);

    t.mime = curl_mime_init(t.curl);
    curl_mime *alternative = curl_mime_init(t.curl);
    addPart(alternative, message.text, "text/plain; charset=UTF-8");
    addPart(alternative, message.html, "text/html; charset=UTF-8");
    curl_mimepart *body = curl_mime_addpart(t.mime);
    curl_mime_subparts(body, alternative);
    curl_mime_type(body, "multipart/alternative");
    t.attachments = message.attachments;
    for (const QString &path : message.attachments) {
        if (!addAttachment(t, path)) {
            *unreadable = QFileInfo(path).fileName();
            return CURLE_READ_ERROR;
        }
    }
    curl_easy_setopt(t.curl, CURLOPT_MIMEPOST, t.mime);
    return curl_easy_perform(t.curl);
}

} // namespace

Result send(const Server &server, const Message &message, Watch *watch)
{
    if (message.to.isEmpty())
        return failed(Result::Malformed, QStringLiteral("El mensaje no tiene destinatarios"));
    // Nothing leaves before every address and header text is known to be sound.
    const QString invalid = invalidity(message);
    if (!invalid.isEmpty())
        return failed(Result::Invalid, invalid);
    // A local part beyond ASCII goes only where the server says it takes one (SMTPUTF8):
    // asked first on a connection of its own, so that nothing is sent otherwise.
    QStringList addresses = message.to;
    addresses << message.from << message.replyTo;
    for (const QString &address : addresses) {
        if (asciiLocalPart(address))
            continue;
        Transfer probe;
        if (!probe.curl)
            return failed(Result::Other, QStringLiteral("No se pudo iniciar la conexión SMTP"));
        const CURLcode code = greetAndNoop(probe, server, watch);
        if (code != CURLE_OK)
            return outcome(code, probe);
        if (!probe.dialogue.smtpUtf8)
            return failed(Result::Invalid,
                          QStringLiteral("La dirección %1 lleva antes de la @ letras fuera del "
                                         "alfabeto inglés, y el servidor de correo no acepta "
                                         "direcciones así (no ofrece SMTPUTF8). El mensaje no "
                                         "se envió.")
                              .arg(address.trimmed()));
        break;
    }

    // Every batch carries the same message: one date, one identifier, every recipient named.
    QByteArrayList headers;
    headers << "Date: " + dateHeader(QDateTime::currentDateTime());
    headers << "Message-ID: " + messageId(message.from);
    headers << addressHeader("From", {message.from});
    headers << addressHeader("To", message.to);
    if (!message.replyTo.trimmed().isEmpty())
        headers << addressHeader("Reply-To", {message.replyTo});
    headers << foldedHeader("Subject", message.subject);

    const int all = int(message.to.size());
    int limit = all;
    int reached = 0;
    int batches = 0;
    qint64 bytesBefore = 0;
    // Every way out says how far the batches went; a failure, also in words.
    const auto ends = [&](Result result, int inDoubt) {
        if (result.kind == Result::Ok)
            result.recipients = reached;
        else
            result = afterBatches(result, reached, inDoubt, all);
        result.batches = batches;
        result.batchLimit = limit < all ? limit : 0;
        return result;
    };
    while (reached < all) {
        const QStringList batch = message.to.mid(reached, limit);
        Transfer t;
        if (!t.curl)
            return ends(failed(Result::Other,
                               QStringLiteral("No se pudo iniciar la conexión SMTP")),
                        0);
        t.dialogue.bytesBefore = bytesBefore;
        t.dialogue.batchesLeft = (all - reached + limit - 1) / limit;
        QString unreadable;
        const CURLcode code = sendBatch(t, server, message, batch, headers, watch, &unreadable);
        if (!unreadable.isEmpty())
            return ends(failed(Result::Other,
                               QStringLiteral("No se puede leer el adjunto ") + unreadable),
                        0);
        if (code == CURLE_OK) {
            reached += int(batch.size());
            ++batches;
            bytesBefore += t.dialogue.uploadTotal;
            continue;
        }
        // "Too many recipients" after some were taken: nothing went in this transaction, and
        // the rest goes in others of as many as the server took (RFC 5321 §4.5.3.1.10).
        const int taken = t.dialogue.acceptedRecipients;
        if (tooManyRecipients(t.dialogue) && taken > 0 && taken < batch.size()
            && !(watch && watch->stop)) {
            limit = taken;
            continue;
        }
        const Result result = outcome(code, t);
        const bool inDoubt = result.kind == Result::Unconfirmed
            || (result.kind == Result::Stopped && t.dialogue.wholeMessageSent());
        return ends(result, inDoubt ? int(batch.size()) : 0);
    }
    Result result;
    result.kind = Result::Ok;
    return ends(result, 0);
}

} // namespace smtp
