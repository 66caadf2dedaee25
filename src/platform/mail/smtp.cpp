#include "platform/mail/smtp.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <cerrno>
#include <mutex>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace smtp {

namespace {

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the server and we said last, and when anything last moved. Login lines are never kept:
// they carry the password.
struct Dialogue
{
    QElapsedTimer lastProgress;
    qint64 stallMs = 0;
    qint64 connectMs = 0;
    curl_socket_t socket = CURL_SOCKET_BAD;
    QByteArray lastCommand;
    QByteArray refusedCommand; // the first command the server said no to, and its answer
    QByteArray refusedReply;
    bool greeted = false;      // the server said anything at all
    bool smtpUtf8 = false;     // the last EHLO's answer offered SMTPUTF8
    bool dataAccepted = false; // 354 came: the body follows
    bool finalReply = false;   // the server answered after the body
    bool stalled = false;
    bool stopped = false;
    int acceptedRecipients = 0; // RCPT TO commands answered 250
    Watch *watch = nullptr;
    qint64 bytesBefore = 0; // the earlier batches' bytes
    int batchesLeft = 1;    // this one included
    curl_off_t uploaded = 0;
    curl_off_t uploadTotal = 0;
    // Bytes written into our socket that the server's side has not yet acknowledged.
    int unacknowledged = -1;

    bool bodyHandedOver() const
    {
        return dataAccepted && !finalReply && uploadTotal > 0 && uploaded >= uploadTotal;
    }
    // Every byte, the final dot included, reached the server's side: curl hands the dot over
    // right after the body, and nothing was left waiting in our socket.
    bool wholeMessageSent() const { return bodyHandedOver() && unacknowledged == 0; }
    // The bytes the server's side took: what curl handed over less what still waits in our
    // socket (a loopback socket holds megabytes).
    qint64 acknowledged() const { return qMax<qint64>(0, uploaded - qMax(0, unacknowledged)); }
};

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
        if (d->lastCommand.startsWith("RCPT TO:") && line.startsWith("250"))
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


// The pieces of one transfer, released together.
struct Transfer
{
    CURL *curl = nullptr;
    curl_slist *recipients = nullptr;
    curl_slist *headers = nullptr;
    curl_mime *mime = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    QList<QByteArray> keep; // texts curl reads by pointer
    Dialogue dialogue;
    QString host; // as the person wrote it, for the words
    int port = 0;
    QStringList attachments;

    Transfer()
    {
        initialiseOnce();
        curl = curl_easy_init();
    }
    ~Transfer()
    {
        if (mime)
            curl_mime_free(mime);
        curl_slist_free_all(recipients);
        curl_slist_free_all(headers);
        if (curl)
            curl_easy_cleanup(curl);
    }
    const char *text(const QString &value)
    {
        keep.append(value.toUtf8());
        return keep.last().constData();
    }
};

// The local part of an address and its domain as an A-label.
QByteArray wireAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    const qsizetype at = trimmed.lastIndexOf(u'@');
    if (at < 0)
        return trimmed.toUtf8();
    return trimmed.left(at).toUtf8() + "@" + QUrl::toAce(trimmed.mid(at + 1));
}

QByteArray angle(const QString &address)
{
    return "<" + wireAddress(address) + ">";
}

bool asciiLocalPart(const QString &address)
{
    const QString local = address.trimmed().section(u'@', 0, -2);
    for (QChar c : local) {
        if (c.unicode() > 126)
            return false;
    }
    return true;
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

// The address inside the command's angle brackets.
QString commandAddress(const QByteArray &command)
{
    const qsizetype open = command.indexOf('<');
    const qsizetype close = command.indexOf('>', open);
    return open < 0 || close < 0 ? QString()
                                 : QString::fromUtf8(command.mid(open + 1, close - open - 1));
}

// Curl's own words are English: the person reads the code instead, which names the fault.
QString curlCode(CURLcode code)
{
    return QStringLiteral("código %1 de curl").arg(int(code));
}

// The reply's numbers: 452, and 4.5.3 when the server gives the detail.
bool tooManyRecipients(const Dialogue &d)
{
    if (!d.refusedCommand.startsWith("RCPT TO:"))
        return false;
    const QList<QByteArray> words = d.refusedReply.split(' ');
    const QByteArray code = words.value(0).left(3);
    if (code != "452" && code != "552") // RFC 5321 §4.5.3.1.10: 552 meant the same once
        return false;
    static const QRegularExpression enhanced(QStringLiteral("^[245]\\.\\d{1,3}\\.\\d{1,3}$"));
    const QString detail = QString::fromLatin1(words.value(1));
    return !enhanced.match(detail).hasMatch() || detail.mid(1) == QStringLiteral(".5.3");
}

// The server's refusal in words: what it refused and what it answered.
QString refusal(const Dialogue &d, CURLcode code)
{
    const QString reply = QString::fromUtf8(d.refusedReply);
    const QByteArray &command = d.refusedCommand;
    if (reply.isEmpty())
        return QStringLiteral("El servidor de correo cortó el diálogo (%1). El mensaje no se "
                              "envió.")
            .arg(curlCode(code));
    if (command.startsWith("RCPT TO:"))
        return QStringLiteral("El servidor rechazó el destinatario %1: %2")
            .arg(commandAddress(command), reply);
    // 552 is the server's answer to a message over its size, announced (SIZE=) or sent.
    if (reply.startsWith(QStringLiteral("552"))
        && (command.contains(" SIZE=") || command.startsWith("DATA"))) {
        qint64 size = d.uploadTotal;
        const qsizetype sizeAt = command.indexOf(" SIZE=");
        if (sizeAt >= 0)
            size = command.mid(sizeAt + 6).split(' ').value(0).toLongLong();
        return QStringLiteral("El mensaje (%1 KB) es más grande de lo que acepta el servidor "
                              "de correo: %2")
            .arg((size + 1023) / 1024)
            .arg(reply);
    }
    if (command.startsWith("MAIL FROM:"))
        return QStringLiteral("El servidor rechazó el remitente %1: %2")
            .arg(commandAddress(command), reply);
    if (command.startsWith("DATA"))
        return QStringLiteral("El servidor rechazó el mensaje: %1").arg(reply);
    if (command.isEmpty())
        return QStringLiteral("El servidor de correo no atiende: al conectarse respondió «%1». "
                              "El mensaje no se envió.")
            .arg(reply);
    if (command == "AUTH")
        return QStringLiteral("El servidor de correo no aceptó el usuario y la contraseña: %1")
            .arg(reply);
    return QStringLiteral("El servidor de correo rechazó el pedido %1: %2. El mensaje no se "
                          "envió.")
        .arg(QString::fromUtf8(command.split(' ').value(0)), reply);
}

// Why the server's certificate was not trusted, from the verification's own result.
QString certificateReason(long verifyResult)
{
    switch (verifyResult) {
    case 2:  // unable to get issuer certificate
    case 20: // unable to get local issuer certificate
    case 21: // unable to verify the first certificate
        return QStringLiteral("no lo emitió una autoridad de confianza");
    case 18: // self-signed certificate
    case 19: // self-signed certificate in the chain
        return QStringLiteral("está firmado por el mismo servidor y no es de confianza");
    case 9:
        return QStringLiteral("todavía no es válido");
    case 10:
        return QStringLiteral("está vencido");
    case 23:
        return QStringLiteral("fue revocado");
    case 0:  // the chain is sound: it is the name that does not match
    case 62:
        return QStringLiteral("no corresponde al nombre del servidor");
    default:
        return QStringLiteral("no es válido (verificación %1)").arg(verifyResult);
    }
}

QString tlsWords(CURLcode code, const Transfer &t)
{
    switch (code) {
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("El servidor de correo no ofrece conexión segura (STARTTLS) y la "
                              "cuenta la exige. El mensaje no se envió.");
    case CURLE_PEER_FAILED_VERIFICATION: {
        long verifyResult = -1;
        curl_easy_getinfo(t.curl, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
        return QStringLiteral("El certificado del servidor de correo %1. No se envió nada por "
                              "una conexión que no se pudo verificar.")
            .arg(certificateReason(verifyResult));
    }
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("No se puede leer el archivo de certificados de confianza de la "
                              "instalación (%1).")
            .arg(curlCode(code));
    default:
        return QStringLiteral("No se pudo establecer una conexión segura con el servidor de "
                              "correo %1 en el puerto %2 (%3). Verifique que el puerto sea el "
                              "de la conexión segura que usa la cuenta.")
            .arg(t.host)
            .arg(t.port)
            .arg(curlCode(code));
    }
}

QString droppedWords(const Dialogue &d)
{
    if (!d.dataAccepted)
        return QStringLiteral("Se cortó la conexión con el servidor de correo antes de enviar "
                              "el mensaje. El mensaje no se envió.");
    return QStringLiteral("Se cortó la conexión con el servidor de correo mientras se enviaba "
                          "el mensaje (se habían enviado %1 de %2 KB). El mensaje no se envió.")
        .arg(d.acknowledged() / 1024)
        .arg((d.uploadTotal + 1023) / 1024);
}

// The server could not be reached: its name, or its port, or the way to it.
QString connectionWords(CURLcode code, const Transfer &t)
{
    if (code == CURLE_COULDNT_RESOLVE_HOST)
        return QStringLiteral("No se encuentra el servidor de correo «%1». Verifique que el "
                              "nombre del servidor esté bien escrito en la cuenta y que haya "
                              "conexión a internet.")
            .arg(t.host);
    long osError = 0;
    curl_easy_getinfo(t.curl, CURLINFO_OS_ERRNO, &osError);
    if (osError == ECONNREFUSED)
        return QStringLiteral("El servidor de correo %1 no acepta conexiones en el puerto %2. "
                              "Verifique el servidor y el puerto de la cuenta (los habituales "
                              "son 587, 465 y 25).")
            .arg(t.host)
            .arg(t.port);
    if (osError == ENETUNREACH || osError == EHOSTUNREACH)
        return QStringLiteral("No hay camino hasta el servidor de correo %1 (puerto %2). "
                              "Verifique la conexión a internet.")
            .arg(t.host)
            .arg(t.port);
    return QStringLiteral("No se pudo conectar con el servidor de correo %1 en el puerto %2. "
                          "Verifique el servidor, el puerto y la conexión a internet.")
        .arg(t.host)
        .arg(t.port);
}

// The first attachment that can no longer be read (deleted or moved while the send ran).
QString unreadableAttachment(const Transfer &t)
{
    for (const QString &path : t.attachments) {
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable())
            return file.fileName();
    }
    return QString();
}

QString stoppedWords(const Dialogue &d)
{
    if (d.wholeMessageSent())
        return QStringLiteral("Se detuvo el envío cuando el mensaje ya había salido completo "
                              "hacia el servidor de correo, que todavía no había confirmado "
                              "haberlo aceptado: puede que llegue igual.");
    if (d.dataAccepted)
        return QStringLiteral("Se detuvo el envío: el mensaje no se envió (habían salido %1 de "
                              "%2 KB).")
            .arg(d.acknowledged() / 1024)
            .arg((d.uploadTotal + 1023) / 1024);
    return QStringLiteral("Se detuvo el envío antes de mandar el mensaje: no se envió.");
}

Result outcome(CURLcode code, const Transfer &t)
{
    Result result;
    if (code == CURLE_OK) {
        result.kind = Result::Ok;
        return result;
    }
    const Dialogue &d = t.dialogue;
    if (code == CURLE_ABORTED_BY_CALLBACK && d.stopped) {
        result.kind = Result::Stopped;
        result.error = stoppedWords(d);
        return result;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK && d.stalled) {
        // The server may hold the message: sending it again could deliver it twice. Our side
        // knows only that the bytes left; whether the server read them it never said.
        if (d.wholeMessageSent()) {
            result.kind = Result::Unconfirmed;
            result.error = QStringLiteral(
                "El mensaje salió completo hacia el servidor de correo, pero el servidor no "
                "confirmó haberlo aceptado (dejó de responder). Puede que el mensaje llegue "
                "igual: verifique antes de enviarlo otra vez.");
            return result;
        }
        result.kind = Result::Stalled;
        result.error = QStringLiteral("El servidor de correo dejó de responder (%1 segundos sin "
                                      "respuesta). El mensaje no se envió.")
                           .arg(d.stallMs / 1000);
        return result;
    }
    // Curl opens an attachment only when its turn comes.
    const QString unreadable = unreadableAttachment(t);
    if (!unreadable.isEmpty() && d.dataAccepted && !d.finalReply) {
        result.kind = Result::Other;
        result.error = QStringLiteral("No se pudo leer el adjunto %1 durante el envío (se "
                                      "borró, se movió o dejó de poder leerse). El mensaje no "
                                      "se envió.")
                           .arg(unreadable);
        return result;
    }
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        result.kind = Result::NoConnection;
        result.error = connectionWords(code, t);
        break;
    case CURLE_OPERATION_TIMEDOUT:
        // Only the connection has a time bound; a slow server is not a missing connection.
        result.kind = Result::Stalled;
        result.error = QStringLiteral("El servidor de correo %1 no completó la conexión en %2 "
                                      "segundos (puerto %3). El mensaje no se envió.")
                           .arg(t.host)
                           .arg(d.connectMs / 1000)
                           .arg(t.port);
        break;
    case CURLE_LOGIN_DENIED:
        result.kind = Result::LoginRefused;
        result.error = refusal(d, code);
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
        if (!d.refusedReply.isEmpty()) {
            result.kind = Result::Refused;
            result.error = refusal(d, code);
        } else if (code != CURLE_SEND_ERROR && d.bodyHandedOver()) {
            // Curl reads the last answer only once the dot is out: whether the server read it
            // before it closed cannot be known here.
            result.kind = Result::Unconfirmed;
            result.error = QStringLiteral(
                "El mensaje salió completo hacia el servidor de correo, pero el servidor cortó "
                "la conexión sin confirmar haberlo aceptado. Puede que el mensaje llegue igual: "
                "verifique antes de enviarlo otra vez.");
        } else {
            result.kind = Result::Dropped;
            result.error = droppedWords(d);
        }
        break;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        result.kind = Result::TlsFailed;
        result.error = tlsWords(code, t);
        break;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        result.kind = Result::Malformed;
        result.error = QStringLiteral("La dirección del servidor de correo «%1» no es válida. "
                                      "Verifique el servidor de la cuenta.")
                           .arg(t.host);
        break;
    default:
        result.kind = Result::Other;
        result.error = QStringLiteral("No se pudo enviar el correo por una falla en la conexión "
                                      "con el servidor %1 (%2). El mensaje no se envió.")
                           .arg(t.host, curlCode(code));
    }
    return result;
}

Result failed(Result::Kind kind, const QString &error)
{
    Result result;
    result.kind = kind;
    result.error = error;
    return result;
}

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

// A fresh identifier on the sender's domain.
QByteArray messageId(const QString &from)
{
    QByteArray domain = QUrl::toAce(from.trimmed().section(u'@', -1));
    if (domain.isEmpty())
        domain = "localhost";
    return "<" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + domain + ">";
}

bool plainAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126)
            return false;
    }
    return true;
}

// A text a reader would decode if it went as it is: not plain ASCII, or holding what looks
// like the start of an encoded word.
bool needsEncoding(const QString &text)
{
    return !plainAscii(text) || text.contains(QStringLiteral("=?"));
}

// The text's characters, a surrogate pair kept together.
QStringList characters(const QString &text)
{
    QStringList out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out << text.mid(i, 2);
            ++i;
        } else {
            out << QString(text.at(i));
        }
    }
    return out;
}

constexpr int MaxLine = 78;

// A header built piece by piece, broken before a piece's blank where the line would pass
// MaxLine characters.
class HeaderLines
{
public:
    explicit HeaderLines(const QByteArray &name)
        : m_out(name + ':')
        , m_column(int(m_out.size()))
    {
    }
    void add(const QByteArray &blank, const QByteArray &piece)
    {
        if (!blank.isEmpty() && m_column + blank.size() + piece.size() > MaxLine) {
            m_out += "\r\n";
            m_column = 0;
        }
        m_out += blank + piece;
        m_column += int(blank.size() + piece.size());
    }
    int column() const { return m_column; }
    QByteArray text() const { return m_out; }

private:
    QByteArray m_out;
    int m_column = 0;
};

// RFC 2047 encoded words for `text`, the first after `blank`, each as long as its line allows
// and never cutting a character.
void addEncodedWords(HeaderLines &lines, const QByteArray &blank, const QString &text)
{
    static const int frame = int(qstrlen("=?UTF-8?B?") + qstrlen("?="));
    const auto bytesFitting = [](int column, int blankSize) {
        const int room = MaxLine - column - blankSize - frame;
        return qMin(45, qMax(0, room / 4 * 3));
    };
    const QStringList chars = characters(text);
    QByteArray separator = blank;
    for (qsizetype i = 0; i < chars.size();) {
        int limit = bytesFitting(lines.column(), int(separator.size()));
        if (limit < chars.at(i).toUtf8().size())
            limit = bytesFitting(0, int(separator.size())); // the word opens the next line
        QByteArray chunk;
        while (i < chars.size()) {
            const QByteArray bytes = chars.at(i).toUtf8();
            if (!chunk.isEmpty() && chunk.size() + bytes.size() > limit)
                break;
            chunk += bytes;
            ++i;
        }
        lines.add(separator, "=?UTF-8?B?" + chunk.toBase64() + "?=");
        separator = " ";
    }
}

// Encoded words of at most 45 bytes each, one a line: the form old readers take inside a
// parameter's quotes.
QByteArray encodedWords(const QString &text)
{
    QByteArrayList words{QByteArray()};
    for (const QString &c : characters(text)) {
        const QByteArray bytes = c.toUtf8();
        if (!words.last().isEmpty() && words.last().size() + bytes.size() > 45)
            words.append(QByteArray());
        words.last() += bytes;
    }
    QByteArrayList out;
    for (const QByteArray &w : words)
        out << "=?UTF-8?B?" + w.toBase64() + "?=";
    return out.join("\r\n ");
}

// An address list, broken after its commas.
QByteArray addressHeader(const QByteArray &name, const QStringList &addresses)
{
    HeaderLines lines(name);
    for (qsizetype i = 0; i < addresses.size(); ++i)
        lines.add(" ", angle(addresses.at(i)) + (i + 1 < addresses.size() ? "," : ""));
    return lines.text();
}

QByteArray quotedString(const QString &ascii)
{
    QByteArray out = "\"";
    for (char c : ascii.toLatin1()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// `filename` of an attachment's disposition: quoted when plain ASCII, otherwise RFC 2231's
// UTF-8 percent form, cut between whole characters into numbered sections so that no line
// grows long (a reader decodes each section on its own).
QByteArray dispositionFilename(const QString &name)
{
    if (!needsEncoding(name) && name.size() < 60)
        return "filename=" + quotedString(name);
    const int sectionSize = 60;
    QByteArrayList sections{QByteArray()};
    for (const QString &c : characters(name)) {
        const QByteArray encoded = QUrl::toPercentEncoding(c, "!#$&+^`|~");
        if (!sections.last().isEmpty() && sections.last().size() + encoded.size() > sectionSize)
            sections.append(QByteArray());
        sections.last() += encoded;
    }
    if (sections.size() == 1)
        return "filename*=UTF-8''" + sections.first();
    QByteArray out;
    for (qsizetype i = 0; i < sections.size(); ++i)
        out += (i ? ";\r\n filename*" : "filename*") + QByteArray::number(i) + "*="
            + (i ? "" : "UTF-8''") + sections.at(i);
    return out;
}

} // namespace

QByteArray dateHeader(const QDateTime &moment)
{
    const int offset = moment.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(QChar(offset < 0 ? u'-' : u'+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return QLocale::c().toString(moment, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
        + zone.toLatin1();
}

namespace {

// Quoted-printable (RFC 2045), lines of at most 76 characters. Encoded here rather than by
// curl so that the message's size is known and a message handed over whole can be told.
QByteArray quotedPrintable(const QByteArray &text)
{
    QByteArray out;
    int column = 0;
    const auto put = [&](const QByteArray &piece) {
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    };
    const auto lineEndAt = [&](qsizetype i) {
        return i >= text.size() || (text.at(i) == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uchar c = uchar(text.at(i));
        if (c == '\r' && lineEndAt(i)) {
            out += "\r\n";
            column = 0;
            ++i;
        } else if ((c == ' ' || c == '\t') && !lineEndAt(i + 1)) {
            put(QByteArray(1, char(c)));
        } else if (c >= 33 && c <= 126 && c != '=') {
            put(QByteArray(1, char(c)));
        } else {
            put("=" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0'));
        }
    }
    return out;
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

QByteArray foldedHeader(const QByteArray &name, const QString &text)
{
    // Words with the blanks before them; a word that cannot go as it is becomes encoded words,
    // and so does the blank between two such words (a reader drops blanks between encoded
    // words).
    struct Word
    {
        QString blank;
        QString text;
        bool encoded = false;
    };
    QList<Word> words;
    QString blank;
    QString current;
    const auto close = [&] {
        if (current.isEmpty())
            return;
        const bool encoded = needsEncoding(current) || current.size() > MaxLine - 2;
        if (encoded && !words.isEmpty() && words.last().encoded)
            words.last().text += blank + current;
        else
            words.append({blank, current, encoded});
        blank.clear();
        current.clear();
    };
    for (QChar c : text) {
        if (c == u' ' || c == u'\t') {
            close();
            blank += c;
        } else {
            current += c;
        }
    }
    close();

    if (words.isEmpty())
        return name + ": "; // "Subject:" alone would ask curl to leave the header out
    HeaderLines lines(name);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray separator = i == 0 || words.at(i).blank.isEmpty()
            ? QByteArray(" ")
            : words.at(i).blank.toLatin1();
        if (words.at(i).encoded)
            addEncodedWords(lines, separator, words.at(i).text);
        else
            lines.add(separator, words.at(i).text.toLatin1());
    }
    return lines.text();
}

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
    curl_easy_setopt(t.curl, CURLOPT_MAIL_FROM, t.text(QString::fromUtf8(angle(message.from))));
    for (const QString &to : recipients)
        t.recipients = curl_slist_append(t.recipients, angle(to).constData());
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

// What a failure did not undo: the recipients earlier batches reached.
Result afterBatches(Result result, int reached, int all)
{
    if (reached > 0)
        result.error += QStringLiteral(" El mensaje ya había llegado a los primeros %1 de los %2 "
                                       "destinatarios; a los otros %3 no se envió.")
                            .arg(reached)
                            .arg(all)
                            .arg(all - reached);
    result.recipients = reached;
    return result;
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
    while (reached < all) {
        const QStringList batch = message.to.mid(reached, limit);
        Transfer t;
        if (!t.curl)
            return afterBatches(
                failed(Result::Other, QStringLiteral("No se pudo iniciar la conexión SMTP")),
                reached, all);
        t.dialogue.bytesBefore = bytesBefore;
        t.dialogue.batchesLeft = (all - reached + limit - 1) / limit;
        QString unreadable;
        const CURLcode code = sendBatch(t, server, message, batch, headers, watch, &unreadable);
        if (!unreadable.isEmpty())
            return afterBatches(failed(Result::Other,
                                       QStringLiteral("No se puede leer el adjunto ") + unreadable),
                                reached, all);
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
        Result result = afterBatches(outcome(code, t), reached, all);
        result.batches = batches;
        result.batchLimit = limit < all ? limit : 0;
        return result;
    }
    Result result;
    result.kind = Result::Ok;
    result.recipients = reached;
    result.batches = batches;
    result.batchLimit = limit < all ? limit : 0;
    return result;
}

} // namespace smtp
