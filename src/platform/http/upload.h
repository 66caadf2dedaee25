// `platform/http/upload.h` — `http::postFile` (an https multipart POST of one file part,
// streamed, certificate verified; no total time-out: it ends when the connection stalls, fewer
// than `stallBytesPerSecond` over `stallSeconds`, 1 KB/s over 60 s unless the caller says
// otherwise) and `http::exists` (HEAD answers 200).

#pragma once

#include "platform/http/http.h"

#include <QString>

// Publishing a file by an HTTPS multipart form POST, the file streamed from disk.
namespace http {

// A large file on a slow link may take as long as it needs: a transfer ends only when the
// connection stalls, that is when fewer than `stallBytesPerSecond` move over `stallSeconds`.
struct UploadOptions
{
    int connectTimeoutMs = 10000;
    int stallBytesPerSecond = 1024;
    int stallSeconds = 60;
    QString caFile; // extra certificates to trust; empty: the system's
};

// Sends `path` as the form part `field` (its file name as on disk) to `url`, which must be an
// https address. The server's certificate is verified. `completed` is false when no whole
// answer arrived; the answer's status and body otherwise.
Response postFile(const QString &url, const QString &path, const QString &field,
                  const UploadOptions &options = UploadOptions());

} // namespace http

namespace http {

// Whether the server answers 200 to a HEAD request for `url` (https only, certificate
// verified). False also when no answer arrived.
bool exists(const QString &url, const UploadOptions &options = UploadOptions());

} // namespace http
