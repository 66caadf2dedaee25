/*
 * Two independent https requests: one posts a file as a multipart form and keeps the answer, the
 * other asks by HEAD whether an address answers 200. Both refuse other schemes before creating a
 * curl handle, and limit curl itself to https as well. Neither turns on redirections, so a 3xx
 * answer is the final one. Every handle lives for a single call.
 */
#include "platform/http/upload.h"

#include <QFile>
#include <QFileInfo>

#include <curl/curl.h>

namespace http {

namespace {

// Keeps the body whatever the status, so the caller can also read what the server says when it
// refuses the file.
size_t keepBody(char *data, size_t size, size_t count, void *user)
{
    static_cast<QByteArray *>(user)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

Response postFile(const QString &url, const QString &path, const QString &field,
                  const UploadOptions &options)
{
    Response response;
    if (!url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
        response.error = QStringLiteral("La dirección de subida no es https");
        return response;
    }
    QFileInfo info(path);
    // Tested up front so that the error can name the file; a folder fails here too.
    if (!info.isFile() || !info.isReadable()) {
        response.error = QStringLiteral("No se puede leer el archivo ") + info.fileName();
        return response;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL *curl = curl_easy_init();
    if (!curl) {
        response.error = QStringLiteral("No se pudo iniciar la conexión HTTP");
        return response;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray address = url.toUtf8();
    const QByteArray ca = QFile::encodeName(options.caFile);
    // The path goes in the file system's encoding, because curl opens it here; the name sent to
    // the server goes in UTF-8.
    const QByteArray file = QFile::encodeName(path);
    const QByteArray name = field.toUtf8();
    const QByteArray fileName = info.fileName().toUtf8();

    curl_mime *mime = curl_mime_init(curl);
    curl_mimepart *part = curl_mime_addpart(mime);
    curl_mime_name(part, name.constData());
    // Curl reads the file during the transfer, not now. This call also sets the part's file name
    // from the path, so curl_mime_filename has to come after it to replace it.
    curl_mime_filedata(part, file.constData());
    curl_mime_filename(part, fileName.constData());
    curl_mime_type(part, "application/octet-stream");
    curl_slist *headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    // A header with no value removes the one curl would add, so the upload does not wait for a
    // "100 Continue" answer.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, long(options.stallBytesPerSecond));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(options.stallSeconds));
    // The first option checks the chain of certificates, the second that the certificate names
    // this host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The handle refers to the header list and the form throughout the transfer, so both are freed
    // only after it.
    curl_slist_free_all(headers);
    curl_mime_free(mime);
    curl_easy_cleanup(curl);

    response.status = int(status);
    // Any whole answer counts, a 403 or 500 included; the caller judges the status.
    response.completed = code == CURLE_OK;
    if (!response.completed) {
        response.error = QString::fromUtf8(errorBuffer).trimmed();
        if (response.error.isEmpty())
            response.error = QString::fromUtf8(curl_easy_strerror(code));
    }
    return response;
}

} // namespace http

namespace http {

bool exists(const QString &url, const UploadOptions &options)
{
    if (!url.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        return false;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL *curl = curl_easy_init();
    if (!curl)
        return false;
    const QByteArray address = url.toUtf8();
    const QByteArray ca = QFile::encodeName(options.caFile);
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(options.connectTimeoutMs));
    // The connection time-out bounds the whole request here: with the default 10000 ms, connecting
    // and answering share 10 seconds.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(options.connectTimeoutMs));
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // A redirection, a 404 and a failed transfer all give false, so false does not prove that the
    // address is absent.
    return code == CURLE_OK && status == 200;
}

} // namespace http
