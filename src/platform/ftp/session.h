// `ftp::Session`: one FTP control connection through libcurl, reused for every request, with
// Windows internet error codes for its failures. A request's callbacks may let window events
// run (the FTP class's progress), so while one runs (`busy()`) every other request, a new
// log-in and `close()` are refused with 12110 ("transfer in progress"): curl cannot take a
// second request on a handle whose transfer is on the stack. A name, path or log-in holding CR,
// LF or NUL is refused with 123 before anything is sent: FTP ends a command at the line break,
// so such a name would smuggle in a command of its own. Downloads always travel in binary type,
// so that the bytes received are checked against the server's size; a caller that wants text
// converts line ends as curl's text mode does (`lineends.h`). One request at a time, from any
// thread. `KQ_FTP_TRACE=1` prints the conversation on standard error with the password masked.
#pragma once

#include "platform/ftp/entry.h"
#include "platform/ftp/remotenames.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

typedef void CURL;

namespace ftp {

// One FTP control connection through libcurl, reused for every request until close(). Paths
// are absolute on the server. A failure leaves a Windows internet error code, its text and the
// server's last reply, which is what the family's FTP class reports.
class Session
{
public:
    // Windows internet error codes the class reports.
    enum Code {
        InvalidHandle = 6,       // no connection
        InvalidName = 123,       // a name that cannot go into a command line
        Timeout = 12002,
        InternalError = 12004,
        NameNotResolved = 12007,
        ExtendedError = 12003,   // the server refused: its reply says why
        CannotConnect = 12029,
        TransferInProgress = 12110, // a request is already running on the connection
        Dropped = 12111,         // the transfer broke off
    };

    // Hands over up to `max` bytes to send; 0 at the end, -1 to abort.
    using Source = std::function<qint64(char *data, qint64 max)>;
    // Takes the bytes received; false aborts.
    using Sink = std::function<bool(const char *data, qint64 size)>;

    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    void setPassive(bool passive) { m_passive = passive; }
    // Seconds to connect, and seconds without a byte moving before a request is given up.
    void setTimeouts(int connectSeconds, int idleSeconds);

    // Connects and logs in. The password stays in memory only.
    bool open(const QString &host, int port, const QString &user, const QString &password);
    void close();
    bool isOpen() const { return m_open; }
    // A request is running: its callbacks may let window events run, and any request or close()
    // that such an event asks for is refused (curl cannot take a second request on a handle
    // whose transfer is still on the stack).
    bool busy() const { return m_busy; }
    // The folder the server put us in after log-in.
    QString entryPath() const { return m_entryPath; }

    // A command line naming `path` (relative ones taken from `base`) in the bytes the server
    // gave for it (RemoteNames). A verb that begins with "*" may be refused without ending
    // the run.
    QByteArray command(const QString &verb, const QString &path = QString(),
                       const QString &base = QString()) const;
    // Runs command lines one after the other; the first refused one ends the run.
    bool commands(const QList<QByteArray> &lines);
    // The folder named by the last "257" reply (PWD, MKD).
    QString lastQuotedPath() const { return m_lastPath; }
    // The text after the code of the last reply of the last request that began with `code`
    // (e.g. "213" for SIZE); empty when there was none.
    QString replyText(const QString &code) const;

    // A link is asked about (CWD) to tell whether it leads to a folder.
    bool list(const QString &folder, QList<Entry> &entries);
    // What the server tells of one path (MLST, or LIST of that name where MLST is unknown);
    // `found` false when it has nothing by that name.
    bool stat(const QString &path, Entry &entry, bool &found);
    // Lines of the last listing that were not understood.
    int lastUnreadable() const { return m_unreadable; }
    bool upload(const QString &path, bool ascii, qint64 size, const Source &source);
    // Always in binary type, so that curl compares what came with the size the server gives;
    // callers that want text convert its line ends themselves (LineEnds).
    bool download(const QString &path, const Sink &sink);

    // Records a refusal of the caller's own (e.g. a request asked while another waits).
    bool refuse(int code) { return fail(code, QString()); }
    int lastCode() const { return m_code; }
    QString lastMessage() const { return m_message; }
    // The server's last reply to the last request, every line of it, each ending in CR LF;
    // empty when that request was refused before it was sent or got no reply.
    QString lastResponse() const { return m_response; }

private:
    struct Request;
    bool perform(Request &request);
    void prepare(const QString &path);
    QString url(const QString &path) const;
    bool fail(int code, const QString &message);
    bool refusesName(const QStringList &texts);
    bool refusesBytes(const QList<QByteArray> &lines);
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onWrite(char *data, size_t size, size_t count, void *request);
    static size_t onRead(char *data, size_t size, size_t count, void *request);

    CURL *m_curl = nullptr;
    bool m_open = false;
    // Requests may run on a worker thread while the window thread asks.
    std::atomic<bool> m_busy = false;
    int m_unreadable = 0;
    bool m_passive = true;
    int m_connectTimeout = 15;
    int m_idleTimeout = 60;
    QByteArray m_host;
    int m_port = 21;
    QByteArray m_user;
    QByteArray m_password;
    QString m_entryPath;
    RemoteNames m_names;
    QString m_lastPath;
    int m_code = 0;
    QString m_message;
    QString m_response;
    QString m_pendingReply;
    QStringList m_replies;
    QStringList m_fullReplies; // every line of each reply of the last request
};

} // namespace ftp
