// `platform/mail/smtp.h` — `smtp::checkLogin` and `smtp::send` on libcurl:
// - one connection per call; TLS implicit (`smtps`) or STARTTLS required before the login, or
//   none only when asked; certificates always verified, with an extra CA file if given;
// - a `multipart/mixed` of a UTF-8 text/HTML alternative and the attachments streamed from
//   their files (base64); the header texts as `headerencoding.h` writes them;
// - `Date:` and a fresh `Message-ID:` on the sender's domain; domains as A-labels; a local part
//   beyond ASCII only to a server that offers SMTPUTF8;
// - addresses and header texts checked before anything is sent (no CR, LF, format or
//   separator character gets into a header);
// - no bound on the whole send: silent for `stallTimeoutMs` since the last byte either way
//   (bytes still leaving our socket count) is given up; a whole message never confirmed is
//   `Unconfirmed`, so that nobody sends it again on a guess;
// - a server that takes only so many recipients (452, or 552, with x.5.3 or no detail: RFC 5321
//   §4.5.3.1.10) gets batches of as many as it took, the same message in all;
// - a `Watch` follows the bytes from another thread and stops the send within about a second;
// - failures as kinds with Spanish words (`failurewords.h`).

#pragma once

#include "platform/mail/result.h"

#include <QString>
#include <QStringList>

#include <atomic>

// Sending mail over SMTP through libcurl: one message per connection, the body as a
// text/HTML alternative in UTF-8 and the attachments streamed from their files. The server's
// certificate is always verified.
namespace smtp {

enum class Security {
    Implicit, // TLS from the first byte (port 465)
    StartTls, // STARTTLS required before anything else, the login included
    None,     // plain text, only when the installation asks for it
};

struct Server
{
    QString host;
    int port = 0;
    QString user;
    QString password;
    Security security = Security::StartTls;
    QString caFile; // extra certificates to trust; empty: the system's
    int connectTimeoutMs = 15000;
    // Given up when nothing moved either way for this long; there is no bound on the whole.
    int stallTimeoutMs = 60000;
};

struct Message
{
    QString from;    // envelope and "From" address
    QString replyTo; // empty: none
    QStringList to;
    QString subject;
    QString text;
    QString html;
    QStringList attachments; // file paths
};

// A send followed and stopped from another thread.
struct Watch
{
    std::atomic<qint64> sent{0};  // message bytes handed over, every batch counted
    std::atomic<qint64> total{0}; // bytes of the whole send; 0 until known
    std::atomic<bool> stop{false};
};

// Connects, secures the connection, logs in and says NOOP.
Result checkLogin(const Server &server, Watch *watch = nullptr);
// Sends the message; every recipient must be accepted, in as many batches as the server's
// recipient limit asks.
Result send(const Server &server, const Message &message, Watch *watch = nullptr);

// Whether the text looks like one mail address: a local part, "@" and a domain that has an
// A-label form, at most 254 octets, with no blanks, angle brackets, separators, control or
// format characters.
bool isAddress(const QString &address);

} // namespace smtp
