#include "platform/ftp/session.h"

#include "platform/ftp/listingparser.h"

#include <QDateTime>

#include <curl/curl.h>

#include <cstdio>
#include <cstring>

namespace ftp {

struct Session::Request
{
    QString path = QStringLiteral("/");
    QList<QByteArray> quote;
    QByteArray customRequest;
    bool noBody = true;
    bool upload = false;
    bool ascii = false;
    qint64 uploadSize = 0;
    const Source *source = nullptr;
    const Sink *sink = nullptr;
    QByteArray body; // listing text
    bool aborted = false;
};

namespace {

struct CurlGlobal
{
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

QString systemText(int code)
{
    switch (code) {
    case Session::InvalidHandle:
        return QStringLiteral("Controlador no válido.\r\n");
    case Session::InvalidName:
        return QStringLiteral("El nombre no es válido: contiene un salto de línea o un carácter "
                              "nulo, que no pueden ir en un comando FTP.\r\n");
    case Session::Timeout:
        return QStringLiteral("Se agotó el tiempo de espera de la operación\r\n");
    case Session::NameNotResolved:
        return QStringLiteral("No se puede resolver el nombre o la dirección del servidor\r\n");
    case Session::CannotConnect:
        return QStringLiteral("No se puede establecer una conexión con el servidor\r\n");
    case Session::Dropped:
        return QStringLiteral("La operación FTP no se completó porque se anuló la sesión.\r\n");
    case Session::TransferInProgress:
        return QStringLiteral("No se puede realizar la operación solicitada en el identificador "
                              "de sesión FTP porque ya hay una operación en curso.\r\n");
    default:
        return QStringLiteral("Error interno en las funciones de Internet.\r\n");
    }
}

int codeOf(CURLcode result)
{
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Session::NameNotResolved;
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
        return Session::CannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return Session::Timeout;
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_UPLOAD_FAILED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_REMOTE_DISK_FULL:
        return Session::ExtendedError;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
        return Session::Dropped;
    default:
        return Session::InternalError;
    }
}

QByteArray encodedPath(const QByteArray &path)
{
    // "%2F" first makes the path absolute; each segment is escaped on its own so that no name
    // can add a segment or a query.
    QByteArray out = "/%2F";
    const QList<QByteArray> segments = path.split('/');
    bool first = true;
    for (const QByteArray &segment : segments) {
        if (segment.isEmpty())
            continue;
        if (!first)
            out += '/';
        first = false;
        out += segment.toPercentEncoding();
    }
    if (path.endsWith('/') && !first)
        out += '/';
    return out;
}

// Prints the trace as curl's own verbose mode does, with the password masked.
int onTrace(CURL *, curl_infotype type, char *data, size_t size, void *)
{
    const char *mark = nullptr;
    switch (type) {
    case CURLINFO_TEXT:
        mark = "* ";
        break;
    case CURLINFO_HEADER_IN:
        mark = "< ";
        break;
    case CURLINFO_HEADER_OUT:
        mark = "> ";
        break;
    default:
        return 0; // file data stays out of the trace
    }
    QByteArray line(data, qsizetype(size));
    if (type == CURLINFO_HEADER_OUT && line.startsWith("PASS "))
        line = "PASS ****\r\n";
    std::fputs(mark, stderr);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    if (!line.endsWith('\n'))
        std::fputc('\n', stderr);
    return 0;
}

} // namespace

Session::Session()
{
    static CurlGlobal global;
    m_curl = curl_easy_init();
}

Session::~Session()
{
    if (m_curl)
        curl_easy_cleanup(m_curl);
}

void Session::setTimeouts(int connectSeconds, int idleSeconds)
{
    m_connectTimeout = connectSeconds;
    m_idleTimeout = idleSeconds;
}

bool Session::fail(int code, const QString &message)
{
    m_code = code;
    m_message = message.isEmpty() ? systemText(code) : message;
    return false;
}

QString Session::url(const QString &path) const
{
    return QStringLiteral("ftp://%1:%2").arg(QString::fromUtf8(m_host)).arg(m_port)
        + QString::fromLatin1(encodedPath(m_names.bytes(path)));
}

void Session::prepare(const QString &path)
{
    // A reset keeps the handle's live connection, so the log-in happens once.
    curl_easy_reset(m_curl);
    curl_easy_setopt(m_curl, CURLOPT_URL, url(path).toUtf8().constData());
    curl_easy_setopt(m_curl, CURLOPT_USERNAME, m_user.constData());
    curl_easy_setopt(m_curl, CURLOPT_PASSWORD, m_password.constData());
    curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, long(m_connectTimeout));
    curl_easy_setopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_idleTimeout));
    curl_easy_setopt(m_curl, CURLOPT_ACCEPTTIMEOUT_MS, long(m_connectTimeout) * 1000);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(m_idleTimeout));
    curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    // Bigger buffers than the library's defaults: with 64 KiB uploads the transfer stalled at
    // about a third of the command-line tool's speed on loopback.
    curl_easy_setopt(m_curl, CURLOPT_BUFFERSIZE, 100L * 1024);
    curl_easy_setopt(m_curl, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024);
    curl_easy_setopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(m_curl, CURLOPT_FTPPORT, m_passive ? nullptr : "-");
    // KQ_FTP_TRACE=1 prints the conversation with the server on standard error, password masked.
    const bool trace = qEnvironmentVariableIntValue("KQ_FTP_TRACE") != 0;
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, trace ? 1L : 0L);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, trace ? &onTrace : nullptr);
    curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, &Session::onHeader);
    curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, this);
}

bool Session::refusesName(const QStringList &texts)
{
    for (const QString &t : texts) {
        if (t.contains(u'\r') || t.contains(u'\n') || t.contains(QChar(0))) {
            fail(InvalidName, QString());
            return true;
        }
    }
    return false;
}

bool Session::refusesBytes(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        if (line.contains('\r') || line.contains('\n') || line.contains('\0')) {
            fail(InvalidName, QString());
            return true;
        }
    }
    return false;
}

QByteArray Session::command(const QString &verb, const QString &path, const QString &base) const
{
    if (path.isNull())
        return verb.toUtf8();
    return verb.toUtf8() + ' ' + m_names.bytes(path, base);
}

bool Session::perform(Request &request)
{
    if (!m_curl)
        return fail(InternalError, QString());
    bool idle = false;
    if (!m_busy.compare_exchange_strong(idle, true))
        return fail(TransferInProgress, QString());
    // A request refused here, or one the server never answered, has no reply of its own: an
    // earlier request's must not be read as its answer.
    m_response.clear();
    m_pendingReply.clear();
    m_replies.clear();
    m_fullReplies.clear();
    if (refusesBytes(request.quote
                     + QList<QByteArray>{m_names.bytes(request.path), request.customRequest})) {
        m_busy = false;
        return false;
    }
    prepare(request.path);
    curl_slist *quote = nullptr;
    for (const QByteArray &line : request.quote)
        quote = curl_slist_append(quote, line.constData());
    if (quote)
        curl_easy_setopt(m_curl, CURLOPT_QUOTE, quote);
    if (!request.customRequest.isEmpty())
        curl_easy_setopt(m_curl, CURLOPT_CUSTOMREQUEST, request.customRequest.constData());
    curl_easy_setopt(m_curl, CURLOPT_NOBODY, request.noBody ? 1L : 0L);
    curl_easy_setopt(m_curl, CURLOPT_TRANSFERTEXT, request.ascii ? 1L : 0L);
    curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, &Session::onWrite);
    curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &request);
    if (request.upload) {
        curl_easy_setopt(m_curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, &Session::onRead);
        curl_easy_setopt(m_curl, CURLOPT_READDATA, &request);
        curl_easy_setopt(m_curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.uploadSize));
    }
    const CURLcode result = curl_easy_perform(m_curl);
    m_busy = false;
    curl_easy_setopt(m_curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(quote);
    if (result == CURLE_OK)
        return true;
    const int code = request.aborted ? Dropped : codeOf(result);
    return fail(code, code == InternalError
                          ? QString::fromUtf8(curl_easy_strerror(result)) + QStringLiteral("\r\n")
                          : QString());
}

bool Session::open(const QString &host, int port, const QString &user, const QString &password)
{
    if (m_busy)
        return fail(TransferInProgress, QString());
    close();
    m_names.clear();
    m_host = host.trimmed().toUtf8();
    m_port = port;
    m_user = user.toUtf8();
    m_password = password.toUtf8();
    if (m_host.isEmpty())
        return fail(NameNotResolved, QString());
    if (refusesName({host, user, password})) {
        m_password.fill('\0');
        m_password.clear();
        return false;
    }
    Request login;
    if (!perform(login)) {
        m_password.fill('\0');
        m_password.clear();
        return false;
    }
    char *entry = nullptr;
    curl_easy_getinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &entry);
    m_entryPath = entry ? m_names.path(QByteArray(entry)) : QStringLiteral("/");
    m_open = true;
    return true;
}

void Session::close()
{
    if (m_busy)
        return;
    if (m_curl) {
        // Cleaning the handle up sends QUIT and closes the connection.
        curl_easy_cleanup(m_curl);
        m_curl = curl_easy_init();
    }
    m_open = false;
    m_password.fill('\0');
    m_password.clear();
}

bool Session::commands(const QList<QByteArray> &lines)
{
    if (!m_open)
        return fail(InvalidHandle, QString());
    Request request;
    request.quote = lines;
    return perform(request);
}

bool Session::list(const QString &folder, QList<Entry> &entries)
{
    if (!m_open)
        return fail(InvalidHandle, QString());
    const QString path = folder.endsWith(u'/') ? folder : folder + u'/';
    m_unreadable = 0;
    Request mlsd;
    mlsd.path = path;
    mlsd.noBody = false;
    mlsd.customRequest = "MLSD";
    if (perform(mlsd)) {
        entries = parseMlsd(mlsd.body);
    } else {
        // Servers without machine listings answer 500/502; they all know LIST.
        if (!m_response.startsWith(QStringLiteral("50")))
            return false;
        Request plain;
        plain.path = path;
        plain.noBody = false;
        if (!perform(plain))
            return false;
        entries = parseList(plain.body, QDateTime::currentDateTimeUtc(), &m_unreadable);
    }
    m_names.name(path, entries);
    // A listing says a name is a link, not where it leads: a link the server lets us enter
    // is a folder.
    for (Entry &e : entries) {
        if (!e.link || e.directory)
            continue;
        Request probe;
        probe.path = path;
        probe.quote = {command(QStringLiteral("CWD"), path + e.name)};
        e.directory = perform(probe);
    }
    return true;
}

bool Session::stat(const QString &path, Entry &entry, bool &found)
{
    found = false;
    if (!m_open)
        return fail(InvalidHandle, QString());
    Request mlst;
    mlst.quote = {command(QStringLiteral("*OPTS MLST type;size;modify;unix.mode;")),
                  command(QStringLiteral("MLST"), path)};
    if (perform(mlst)) {
        // The facts come on a line of their own that begins with a blank, within the reply to
        // MLST (curl may send commands of its own after it).
        for (const QString &reply : std::as_const(m_fullReplies)) {
            if (!reply.startsWith(QStringLiteral("250")))
                continue;
            for (const QString &line : reply.split(QStringLiteral("\r\n"))) {
                const QList<Entry> facts = line.startsWith(u' ')
                                               ? parseMlsd(line.mid(1).toLatin1())
                                               : QList<Entry>();
                if (!facts.isEmpty()) {
                    entry = facts.first();
                    found = true;
                }
            }
        }
        return true;
    }
    if (m_response.startsWith(QStringLiteral("550")))
        return true;
    // Servers without machine listings answer 500/502; a LIST of the one name says it.
    if (!m_response.startsWith(QStringLiteral("50")))
        return false;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    Request plain;
    plain.path = folder.isEmpty() ? QStringLiteral("/") : folder;
    plain.noBody = false;
    plain.customRequest = command(QStringLiteral("LIST"), name, folder);
    if (!perform(plain))
        return m_response.startsWith(u'5');
    const QByteArray bytes = m_names.bytes(name, folder);
    for (const Entry &e : parseList(plain.body)) {
        if (e.bytes == bytes) {
            entry = e;
            found = true;
        }
    }
    return true;
}

bool Session::upload(const QString &path, bool ascii, qint64 size, const Source &source)
{
    if (!m_open)
        return fail(InvalidHandle, QString());
    Request request;
    request.path = path;
    request.noBody = false;
    request.upload = true;
    request.ascii = ascii;
    request.uploadSize = size;
    request.source = &source;
    return perform(request);
}

bool Session::download(const QString &path, const Sink &sink)
{
    if (!m_open)
        return fail(InvalidHandle, QString());
    Request request;
    request.path = path;
    request.noBody = false;
    request.sink = &sink;
    return perform(request);
}

QString Session::replyText(const QString &code) const
{
    for (qsizetype i = m_replies.size() - 1; i >= 0; --i) {
        if (m_replies.at(i).startsWith(code + u' '))
            return m_replies.at(i).mid(code.size() + 1);
    }
    return QString();
}

size_t Session::onHeader(char *data, size_t size, size_t count, void *self)
{
    auto *session = static_cast<Session *>(self);
    const size_t bytes = size * count;
    QByteArray raw(data, qsizetype(bytes));
    while (raw.endsWith('\n') || raw.endsWith('\r'))
        raw.chop(1);
    const QString line = RemoteNames::read(raw);
    session->m_pendingReply += line + QStringLiteral("\r\n");
    // "NNN " ends a reply; "NNN-" opens a reply of several lines.
    if (line.size() >= 4 && line.at(3) == u' ' && line.left(3).toInt() >= 100) {
        session->m_response = session->m_pendingReply;
        session->m_replies.append(line);
        session->m_fullReplies.append(session->m_pendingReply);
        session->m_pendingReply.clear();
        if (raw.startsWith("257 ")) {
            const qsizetype first = raw.indexOf('"');
            const qsizetype last = raw.lastIndexOf('"');
            if (first >= 0 && last > first)
                session->m_lastPath = session->m_names.path(
                    raw.mid(first + 1, last - first - 1).replace("\"\"", "\""));
        }
    }
    return bytes;
}

size_t Session::onWrite(char *data, size_t size, size_t count, void *target)
{
    auto *request = static_cast<Request *>(target);
    const size_t bytes = size * count;
    if (!request->sink) {
        request->body.append(data, qsizetype(bytes));
        return bytes;
    }
    if (!(*request->sink)(data, qint64(bytes))) {
        request->aborted = true;
        return 0;
    }
    return bytes;
}

size_t Session::onRead(char *data, size_t size, size_t count, void *target)
{
    auto *request = static_cast<Request *>(target);
    const qint64 got = (*request->source)(data, qint64(size * count));
    if (got < 0) {
        request->aborted = true;
        return CURL_READFUNC_ABORT;
    }
    return size_t(got);
}

} // namespace ftp
