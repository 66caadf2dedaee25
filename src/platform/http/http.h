// `platform/http` — `http::get` and `http::getToFile`: synchronous GETs through libcurl, always
// with a connect and a total time-out (`http::Options`, 10 s and 30 s unless the caller says
// otherwise), redirections followed over http and https only; `couldNotConnect` tells a refused
// connection from other failures. `getToFile` streams the body into a `QSaveFile` beside the
// target and commits it only after a whole 200 answer. Error texts are curl's, which never carry
// the path or query of the address.

#pragma once

#include <QByteArray>
#include <QString>

// Synchronous HTTP GET through libcurl, always with time-outs: the caller's window waits, but
// never longer than the total time-out.
namespace http {

struct Options
{
    int connectTimeoutMs = 10000;
    int totalTimeoutMs = 30000;
    // The largest body `get` holds in memory; a longer answer is refused unread (0: no limit).
    qint64 maxBodyBytes = 32LL * 1024 * 1024;
};

struct Response
{
    // False when no whole answer arrived (no connection, time-out, a body that could not be
    // stored or was too long); `error` then says why. The error never holds the address.
    bool completed = false;
    int status = 0;
    QByteArray body;
    QString error;
    // The server refused or did not take the connection (nothing was asked).
    bool couldNotConnect = false;
};

// Follows redirections (http and https only).
Response get(const QString &url, const Options &options = Options());

// As get, with the body going to the file `path` instead of `body`: it is written to a
// temporary file beside `path`, which replaces `path` only after a whole answer with status
// 200. Otherwise nothing under `path` is touched.
Response getToFile(const QString &url, const QString &path, const Options &options = Options());

} // namespace http
