#include "platform/mail/smtp.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <curl/curl.h>

#include <mutex>

namespace smtp {

namespace {

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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

QByteArray angle(const QString &address)
{
    return "<" + address.trimmed().toUtf8() + ">";
}

void connect(Transfer &t, const Server &server)
{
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
    curl_easy_setopt(t.curl, CURLOPT_TIMEOUT_MS, long(server.totalTimeoutMs));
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
}

Result outcome(CURLcode code, const Transfer &t)
{
    Result result;
    if (code == CURLE_OK) {
        result.kind = Result::Ok;
        return result;
    }
    result.error = QString::fromUtf8(t.error).trimmed();
    if (result.error.isEmpty())
        result.error = QString::fromUtf8(curl_easy_strerror(code));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
        result.kind = Result::NoConnection;
        break;
    case CURLE_LOGIN_DENIED:
        result.kind = Result::LoginRefused;
        break;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
        result.kind = Result::Refused;
        break;
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        result.kind = Result::TlsFailed;
        break;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        result.kind = Result::Malformed;
        break;
    default:
        result.kind = Result::Other;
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

QByteArray rfc2822Date()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? u'-' : u'+')
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
        + zone.toLatin1();
}

void addPart(Transfer &t, curl_mime *mime, const QString &body, const char *type)
{
    curl_mimepart *part = curl_mime_addpart(mime);
    const QByteArray data = body.toUtf8();
    curl_mime_data(part, data.constData(), size_t(data.size()));
    curl_mime_type(part, type);
    curl_mime_encoder(part, "quoted-printable");
    Q_UNUSED(t);
}

} // namespace

QByteArray headerText(const QString &text)
{
    bool plain = true;
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() > 126)
            plain = false;
    }
    if (plain)
        return text.toLatin1();
    // Encoded words of at most 45 bytes of text each, never splitting a character.
    QByteArray out;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            one += text.at(++i);
        const QByteArray bytes = one.toUtf8();
        if (chunk.size() + bytes.size() > 45) {
            out += QByteArray(out.isEmpty() ? "" : "\r\n ") + "=?UTF-8?B?" + chunk.toBase64() + "?=";
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        out += QByteArray(out.isEmpty() ? "" : "\r\n ") + "=?UTF-8?B?" + chunk.toBase64() + "?=";
    return out;
}

bool isAddress(const QString &address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[^@\\s<>()\\[\\],;:\"]+@[^@\\s<>()\\[\\],;:\"]+$"));
    for (QChar c : address) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return pattern.match(address).hasMatch();
}

Result checkLogin(const Server &server)
{
    Transfer t;
    if (!t.curl)
        return failed(Result::Other, QStringLiteral("No se pudo iniciar la conexión SMTP"));
    connect(t, server);
    curl_easy_setopt(t.curl, CURLOPT_CUSTOMREQUEST, "NOOP");
    curl_easy_setopt(t.curl, CURLOPT_NOBODY, 1L);
    return outcome(curl_easy_perform(t.curl), t);
}

Result send(const Server &server, const Message &message)
{
    if (message.to.isEmpty())
        return failed(Result::Malformed, QStringLiteral("El mensaje no tiene destinatarios"));
    Transfer t;
    if (!t.curl)
        return failed(Result::Other, QStringLiteral("No se pudo iniciar la conexión SMTP"));
    connect(t, server);

    curl_easy_setopt(t.curl, CURLOPT_MAIL_FROM, t.text(QString::fromUtf8(angle(message.from))));
    for (const QString &to : message.to)
        t.recipients = curl_slist_append(t.recipients, angle(to).constData());
    curl_easy_setopt(t.curl, CURLOPT_MAIL_RCPT, t.recipients);

    QByteArrayList lines;
    lines << "Date: " + rfc2822Date();
    lines << "From: " + angle(message.from);
    QByteArrayList to;
    for (const QString &address : message.to)
        to << angle(address);
    lines << "To: " + to.join(", ");
    if (!message.replyTo.trimmed().isEmpty())
        lines << "Reply-To: " + angle(message.replyTo);
    lines << "Subject: " + headerText(message.subject);
    for (const QByteArray &line : lines)
        t.headers = curl_slist_append(t.headers, line.constData());
    curl_easy_setopt(t.curl, CURLOPT_HTTPHEADER, t.headers);

    t.mime = curl_mime_init(t.curl);
    curl_mime *alternative = curl_mime_init(t.curl);
    addPart(t, alternative, message.text, "text/plain; charset=UTF-8");
    addPart(t, alternative, message.html, "text/html; charset=UTF-8");
    curl_mimepart *body = curl_mime_addpart(t.mime);
    curl_mime_subparts(body, alternative);
    curl_mime_type(body, "multipart/alternative");
    for (const QString &path : message.attachments) {
        curl_mimepart *part = curl_mime_addpart(t.mime);
        if (curl_mime_filedata(part, QFile::encodeName(path).constData()) != CURLE_OK)
            return failed(Result::Other, QStringLiteral("No se puede leer el adjunto ")
                                             + QFileInfo(path).fileName());
        curl_mime_filename(part, QFileInfo(path).fileName().toUtf8().constData());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(t.curl, CURLOPT_MIMEPOST, t.mime);
    return outcome(curl_easy_perform(t.curl), t);
}

} // namespace smtp
