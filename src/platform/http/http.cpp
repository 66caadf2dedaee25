/*
 * Each call runs one blocking GET on a curl handle of its own. The two public functions differ in
 * the Sink they hand to perform: one points at a byte array, the other at a QSaveFile. While curl
 * runs, writeBody feeds that Sink and leaves flags in it telling why it ended a transfer. perform
 * then turns curl's code and those flags into a Response, and getToFile decides last whether the
 * file is kept.
 */
#include "platform/http/http.h"

#include <QSaveFile>

#include <curl/curl.h>

#include <mutex>

namespace http {

namespace {

void initialiseOnce()
{
    // call_once makes threads that arrive together wait until the one initialisation has ended, so
    // none creates a handle too early.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where the body goes: memory, or a file that is kept only after a whole 200 answer.
struct Sink
{
    CURL *curl = nullptr;
    QByteArray *memory = nullptr;
    QSaveFile *file = nullptr;
    qint64 maxMemory = 0;
    bool writeFailed = false;
    bool tooLarge = false;
};

QString tooLargeText(qint64 limit)
{
    return QStringLiteral("La respuesta supera el tamaño máximo de %1 bytes").arg(limit);
}

// Curl takes a return value other than the byte count as a failed write, so each block is either
// consumed whole or ends the transfer.
size_t writeBody(char *data, size_t size, size_t count, void *user)
{
    auto *sink = static_cast<Sink *>(user);
    const size_t bytes = size * count;
    if (sink->memory) {
        // Counted before appending, for answers whose length was not announced. With a limit of
        // 100 and 90 bytes held, 10 more are kept and 11 end the transfer.
        if (sink->maxMemory > 0 && sink->memory->size() + qint64(bytes) > sink->maxMemory) {
            sink->tooLarge = true;
            return 0; // ends the transfer
        }
        sink->memory->append(data, qsizetype(bytes));
        return bytes;
    }
    long status = 0;
    curl_easy_getinfo(sink->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
        return bytes; // read and dropped: only a 200 answer reaches the file
    if (sink->file->write(data, qint64(bytes)) != qint64(bytes)) {
        sink->writeFailed = true;
        return 0; // ends the transfer
    }
    return bytes;
}

Response perform(const QString &url, const Options &options, Sink &sink)
{
    initialiseOnce();
    Response response;
    CURL *curl = curl_easy_init();
    if (!curl) {
        response.error = QStringLiteral("No se pudo iniciar la conexión HTTP");
        return response;
    }
    // writeBody asks this handle for the status, so it must be set before the transfer starts.
    sink.curl = curl;
    // Zeroed so that an empty first byte means curl left no text, and the general one for the code
    // is used.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(options.totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    // An announced length past the limit is refused before the body is read.
    if (sink.memory && sink.maxMemory > 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.maxMemory));

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Must come before the cleanup, which destroys the handle. The status stays 0 when no answer
    // came.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    response.status = int(status);
    // A 404 also counts as completed, with no error text: callers must look at the status too.
    if (code == CURLE_OK) {
        response.completed = true;
    } else if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = tooLargeText(sink.maxMemory);
    } else if (sink.writeFailed) {
        response.error = sink.file->errorString();
    } else {
        response.couldNotConnect = code == CURLE_COULDNT_CONNECT;
        // curl's own texts name hosts and ports at most, never the path or the query.
        response.error = QString::fromUtf8(errorBuffer[0] ? errorBuffer
                                                          : curl_easy_strerror(code));
    }
    return response;
}

} // namespace

Response get(const QString &url, const Options &options)
{
    QByteArray body;
    Sink sink;
    sink.memory = &body;
    sink.maxMemory = options.maxBodyBytes;
    Response response = perform(url, options, sink);
    response.body = std::move(body);
    return response;
}

Response getToFile(const QString &url, const QString &path, const Options &options)
{
    QSaveFile file(path);
    // Without a temporary file beside the target, open fails instead of writing over the target
    // directly.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        Response response;
        response.error = file.errorString();
        return response;
    }
    Sink sink;
    sink.file = &file;
    Response response = perform(url, options, sink);
    if (response.completed && response.status == 200) {
        if (!file.commit()) {
            // The status stays 200 here, so completed alone tells that the file was not stored.
            response.completed = false;
            response.error = file.errorString();
        }
    } else {
        file.cancelWriting();
    }
    return response;
}

} // namespace http
