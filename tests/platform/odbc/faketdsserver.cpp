/*
 * Accepts loopback clients one at a time on a background thread and plays the server side of TDS.
 * Each message is joined from its packets, dispatched on its packet type and answered with token
 * bytes cut into packets again. Batches and procedure calls are recorded, then passed to a
 * replaceable handler whose bytes decide the reply. A mutex guards the handler, the batch list and
 * the login texts, shared with the test's thread; the mode, stop flag and login count are atomics.
 */
#include "faketdsserver.h"

#include "tdstokens.h"

#include <QMutexLocker>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Size of a full reply packet with its 8-byte header, so one packet carries up to 4088 bytes of
// payload.
constexpr int kPacketSize = 4096;
// Milliseconds per poll; an idle loop looks at m_stop again after at most this long.
constexpr int kPollMs = 50;

enum PacketType : quint8 { SqlBatch = 0x01, Rpc = 0x03, Reply = 0x04, Attention = 0x06,
                           Login7 = 0x10, Prelogin = 0x12 };

QString ucs2Text(const QByteArray &bytes)
{
    return QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
}

// The text of a SQL batch: ALL_HEADERS, then UCS-2.
QString batchText(const QByteArray &payload)
{
    if (payload.size() < 4)
        return QString();
    // The little-endian total counts its own four bytes, so it is also the offset of the text: 16
    // 00 00 00 (hex) puts the text at byte 22. The quint8 casts keep bytes above 0x7F from
    // sign-extending.
    const quint32 headers = quint32(quint8(payload[0])) | quint32(quint8(payload[1])) << 8
                            | quint32(quint8(payload[2])) << 16
                            | quint32(quint8(payload[3])) << 24;
    return ucs2Text(payload.mid(qsizetype(headers)));
}

// Low byte first: 2C 01 gives 300. There is no bounds check here; the callers test the size
// beforehand.
quint16 le16(const QByteArray &data, qsizetype at)
{
    return quint16(quint8(data[at]) | quint8(data[at + 1]) << 8);
}

// A LOGIN7 text field: offset and length (in characters) at `at`, the text in UCS-2.
QByteArray loginField(const QByteArray &payload, qsizetype at)
{
    if (payload.size() < at + 4)
        return QByteArray();
    return payload.mid(le16(payload, at), qsizetype(le16(payload, at + 2)) * 2);
}

// The procedure a call names: ALL_HEADERS, then its name (or 0xFFFF and a number).
QString procedureName(const QByteArray &payload)
{
    if (payload.size() < 6)
        return QString();
    const qsizetype at = qsizetype(le16(payload, 0) | le16(payload, 2) << 16);
    if (at < 0 || at + 4 > payload.size())
        return QString();
    const quint16 length = le16(payload, at);
    // FF FF 0A 00 is a call by number and becomes "#10", which the handler sees as "RPC #10".
    if (length == 0xFFFF)
        return QStringLiteral("#%1").arg(le16(payload, at + 2));
    return ucs2Text(payload.mid(at + 2, qsizetype(length) * 2));
}

} // namespace

FakeTdsServer::FakeTdsServer(Mode mode)
    : m_mode(mode)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname() reads the choice back for port()
    // and address().
    address.sin_port = 0;
    ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    ::listen(m_listener, 8);
    socklen_t length = sizeof(address);
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Set before the thread starts, so a batch that comes before setHandler() still gets a plain
    // success.
    m_handler = [](const QString &) { return tds::done(tds::DoneFinal); };
    m_thread = std::thread([this] { run(); });
}

FakeTdsServer::~FakeTdsServer()
{
    // The order matters: raise the flag, wait for the thread to leave its loops, and close the
    // listener once nothing polls it.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

void FakeTdsServer::setHandler(Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_handler = std::move(handler);
}

QStringList FakeTdsServer::batches() const
{
    QMutexLocker lock(&m_mutex);
    return m_batches;
}

void FakeTdsServer::run()
{
    while (!m_stop) {
        pollfd ready = {m_listener, POLLIN, 0};
        if (::poll(&ready, 1, kPollMs) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        // The mode is read for each client, so setMode() acts on the next connection without a new
        // server or port.
        if (m_mode != Mode::DropOnAccept)
            serve(client);
        ::close(client);
    }
}

void FakeTdsServer::serve(int socket)
{
    quint8 type = 0;
    QByteArray payload;
    while (readMessage(socket, &type, &payload)) {
        switch (type) {
        case Prelogin:
            sendMessage(socket, tds::preloginAnswer());
            break;
        case Login7:
            if (m_mode == Mode::RefuseLogin) {
                sendMessage(socket, tds::message(18456, 14,
                                                 QStringLiteral("Login failed for user 'u'."))
                                        + tds::done(tds::DoneError));
            } else {
                readLogin(payload);
                // Counted after readLogin() has stored the texts; a refused log-in is neither
                // counted nor stored.
                ++m_logins;
                sendMessage(socket, tds::loginAnswer(QStringLiteral("GESTION")));
            }
            break;
        case SqlBatch:
        case Rpc: {
            const QString sql = type == Rpc ? QStringLiteral("RPC ") + procedureName(payload)
                                            : batchText(payload);
            // Copied under the lock but called outside it, so a handler may itself call batches()
            // or setHandler() without deadlock. The batch is recorded first, so one that ends in a
            // drop is listed too.
            Handler handler;
            {
                QMutexLocker lock(&m_mutex);
                m_batches.append(sql);
                handler = m_handler;
            }
            QByteArray answer = handler(sql);
            if (answer == drop())
                return;
            // A procedure call must end with its own closing token, so a plain final DONE is
            // swapped for it. Default handlers thus serve both kinds of request.
            if (type == Rpc && answer == tds::done(tds::DoneFinal))
                answer = tds::procedureEnd();
            // An empty answer sends nothing but keeps the link open: the client waits, and the
            // loop goes on to its next message.
            if (!answer.isEmpty())
                sendMessage(socket, answer);
            break;
        }
        // The client's cancel request; it expects this acknowledgement before it uses the
        // connection again.
        case Attention:
            sendMessage(socket, tds::done(tds::DoneAttention));
            break;
        default:
            sendMessage(socket, tds::done(tds::DoneFinal));
            break;
        }
    }
}

QString FakeTdsServer::loginUser() const
{
    QMutexLocker lock(&m_mutex);
    return m_user;
}

QString FakeTdsServer::loginPassword() const
{
    QMutexLocker lock(&m_mutex);
    return m_password;
}

// The user and the password (sent with its nibbles swapped and XOR 0xA5).
void FakeTdsServer::readLogin(const QByteArray &payload)
{
    QByteArray password = loginField(payload, 44);
    for (char &byte : password) {
        // Undone in reverse order, XOR first and then the swap: 'P' (0x50) arrives as 0xA0, the
        // XOR gives 0x05 and the swap 0x50.
        const quint8 plain = quint8(byte) ^ 0xA5;
        byte = char(quint8((plain & 0x0F) << 4 | plain >> 4));
    }
    QMutexLocker lock(&m_mutex);
    m_user = ucs2Text(loginField(payload, 40));
    m_password = ucs2Text(password);
}

// One client message (its packets joined); false when the link closes or the server stops.
bool FakeTdsServer::readMessage(int socket, quint8 *type, QByteArray *payload)
{
    payload->clear();
    for (;;) {
        char header[8];
        if (!readExactly(socket, header, sizeof(header)))
            return false;
        *type = quint8(header[0]);
        // Big-endian, unlike the payload's numbers, and it includes the header: 01 08 is 264,
        // leaving a body of 256 bytes.
        const int length = (quint8(header[2]) << 8) | quint8(header[3]);
        QByteArray body(length - 8, Qt::Uninitialized);
        if (!readExactly(socket, body.data(), body.size()))
            return false;
        payload->append(body);
        if (header[1] & 0x01)
            return true;
    }
}

bool FakeTdsServer::readExactly(int socket, char *data, qsizetype size)
{
    // TCP may deliver a packet in pieces, so reading goes on until the full size has come.
    qsizetype done = 0;
    while (done < size) {
        if (m_stop)
            return false;
        pollfd ready = {socket, POLLIN, 0};
        if (::poll(&ready, 1, kPollMs) <= 0)
            continue;
        const ssize_t got = ::recv(socket, data + done, size_t(size - done), 0);
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

void FakeTdsServer::sendMessage(int socket, const QByteArray &payload)
{
    const qsizetype room = kPacketSize - 8;
    quint8 packet = 1;
    // The test for offset 0 lets an empty payload go out as one bare header. A payload of 5000
    // bytes becomes packets of 4096 and 920 bytes, and just the second has the end-of-message bit.
    for (qsizetype offset = 0; offset < payload.size() || offset == 0; offset += room) {
        const QByteArray part = payload.mid(offset, room);
        const bool last = offset + room >= payload.size();
        const int length = int(part.size()) + 8;
        QByteArray out;
        out.append(char(Reply)).append(char(last ? 0x01 : 0x00));
        out.append(char(length >> 8)).append(char(length & 0xFF));
        out.append(char(0)).append(char(0)).append(char(packet++)).append(char(0));
        out.append(part);
        ::send(socket, out.constData(), size_t(out.size()), MSG_NOSIGNAL);
        if (last)
            break;
    }
}
