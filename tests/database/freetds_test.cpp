#include "database/db_dll.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

// A loopback listener that accepts every caller and drops it at once.
class DroppingListener
{
public:
    DroppingListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_fd, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] {
            while (!m_stop) {
                const int client = ::accept(m_fd, nullptr, nullptr);
                if (client < 0)
                    break;
                ++m_accepted;
                ::close(client);
            }
        });
    }
    ~DroppingListener()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }
    int port() const { return m_port; }
    int accepted() const { return m_accepted; }

private:
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::thread m_thread;
};

} // namespace

// Through FreeTDS: a server that drops the connection leaves the object closed, and a
// reconnection fails quietly.
TEST(FreeTds, AServerThatDropsTheConnectionLeavesTheObjectClosed)
{
    DroppingListener listener;
    DB_Dll db;
    db.setServidor(QStringLiteral("127.0.0.1,%1").arg(listener.port()));
    db.setDBName(QStringLiteral("EMPRESA"));
    db.setUsuario(QStringLiteral("EMPRESA"));
    db.setUserPassWord(QStringLiteral("x"));
    QElapsedTimer timer;
    timer.start();
    db.OpenServerADODB(false, 3, QString(), true, false);
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_NE(db.gCnn.state(), ado::adStateOpen);
    EXPECT_GE(listener.accepted(), 1);
    EXPECT_FALSE(db.ReintentaConectar());
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_LT(timer.elapsed(), 20000);
}
