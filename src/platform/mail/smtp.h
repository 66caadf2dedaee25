// `platform/mail` — `smtp::checkLogin` and `smtp::send` on libcurl: one connection per call, TLS
// implicit (`smtps`) or STARTTLS required before the login (`CURLUSESSL_ALL`), or none only when
// asked; certificates always verified, with an extra CA file from the installation. The message
// is a `multipart/mixed` of a UTF-8 `text/plain`/`text/html` alternative (quoted-printable) and
// the attachments streamed from their files (base64), each typed by its name and named in
// RFC 2231 (RFC 2047 in its type for old readers), cut between whole characters; the subject is
// folded at blanks, with RFC 2047 encoded words for what is not plain ASCII, for runs too long
// to fold and for texts a reader would take for encoded words; address lists fold after their
// commas; no header line passes 78 characters where a break can go. `Date:` in RFC 5322's form
// and a fresh `Message-ID:` on the sender's domain. Domains go as A-labels; a local part beyond
// ASCII goes only to a server that offers SMTPUTF8. Addresses and header texts are checked
// before anything is sent (no CR, LF, format or separator character gets into a header). No
// bound holds the whole send while bytes move; a server silent for `stallTimeoutMs` since the
// last byte either way (bytes still leaving our socket count) is given up. One that had the
// whole message and never confirmed it is `Unconfirmed` (it may still deliver it), never a
// dropped connection, so that nobody sends it again on a guess. A server that takes only so
// many recipients (452, or 552, with x.5.3 or no detail: RFC 5321 §4.5.3.1.10) gets the
// message in batches of as many as it took, one transaction each, the same message (date and
// identifier) in all. A `Watch` follows the bytes from another thread and stops the send
// within about a second. Failures come back as kinds (no connection, login refused, refused,
// TLS, malformed, invalid, stalled, unconfirmed, dropped, stopped) with Spanish words that name
// what failed (server and port, the host, the attachment, what the server refused and its
// answer, how many recipients it already reached), never curl's English nor the password.

#pragma once

#include <QDateTime>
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

struct Result
{
    enum Kind {
        Ok,
        NoConnection,
        LoginRefused,
        Refused,     // the server said no: `error` names what it refused and its answer
        TlsFailed,
        Malformed,
        Invalid,     // an address or header text refused before anything was sent
        Stalled,     // the server stopped answering before it had the whole message
        Unconfirmed, // the whole message, its final dot included, went out but was never confirmed
        Dropped,     // the connection broke off before the whole message went out
        Stopped,     // the watcher stopped it: `error` says what went and what did not
        Other
    };
    Kind kind = Other;
    // What went wrong, in the user's words; it never holds the password.
    QString error;
    int recipients = 0; // recipients the message reached
    int batches = 0;    // transactions it took
    int batchLimit = 0; // recipients the server takes at once, when it showed a limit
    bool ok() const { return kind == Ok; }
};

// Connects, secures the connection, logs in and says NOOP.
Result checkLogin(const Server &server, Watch *watch = nullptr);
// Sends the message; every recipient must be accepted, in as many batches as the server's
// recipient limit asks.
Result send(const Server &server, const Message &message, Watch *watch = nullptr);

// An unstructured header ("Subject") folded into lines of at most 78 characters: words as
// they are where they are plain ASCII, RFC 2047 encoded words for the rest.
QByteArray foldedHeader(const QByteArray &name, const QString &text);
// The moment in RFC 5322's date form ("Thu, 17 Dec 2026 19:13:18 -0300").
QByteArray dateHeader(const QDateTime &moment);
// Whether the text looks like one mail address: a local part, "@" and a domain that has an
// A-label form, at most 254 octets, with no blanks, angle brackets, separators, control or
// format characters.
bool isAddress(const QString &address);

} // namespace smtp
