#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

// A stand-in for SQL Server on 127.0.0.1: it speaks just enough TDS 7.4 for FreeTDS to log in
// and run batches, answering each batch with what the test's handler returns. One client at a
// time; stops with the object.
class FakeTdsServer
{
public:
    enum class Mode {
        Answer,        // log in, then answer batches
        DropOnAccept,  // accept and close at once (a broken link)
        RefuseLogin,   // answer the log-in with "Login failed"
    };
    // The answer to a batch (or to a procedure call, seen as "RPC name"): a token stream,
    // drop() to close the link, or empty for none.
    using Handler = std::function<QByteArray(const QString &sql)>;

    explicit FakeTdsServer(Mode mode = Mode::Answer);
    ~FakeTdsServer();
    FakeTdsServer(const FakeTdsServer &) = delete;
    FakeTdsServer &operator=(const FakeTdsServer &) = delete;

    quint16 port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1,%1").arg(m_port); }
    void setMode(Mode mode) { m_mode = mode; }
    void setHandler(Handler handler);
    QStringList batches() const;
    int logins() const { return m_logins; }
    // What the last log-in carried.
    QString loginUser() const;
    QString loginPassword() const;

    static QByteArray drop() { return QByteArrayLiteral("\xff" "drop"); }

private:
    void run();
    void serve(int socket);
    void readLogin(const QByteArray &payload);
    bool readMessage(int socket, quint8 *type, QByteArray *payload);
    bool readExactly(int socket, char *data, qsizetype size);
    void sendMessage(int socket, const QByteArray &payload);

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<Mode> m_mode;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_logins{0};
    mutable QMutex m_mutex;
    Handler m_handler;
    QStringList m_batches;
    QString m_user;
    QString m_password;
    std::thread m_thread;
};
