#include "tests/ftp/localkeyring.h"

#include "platform/protect/secretstore.h"

#include <QElapsedTimer>
#include <QThread>

#include <libsecret/secret.h>

namespace {

bool secretsNameOwned(const QByteArray &address)
{
    QProcess ask;
    ask.start(QStringLiteral("dbus-send"),
              {QStringLiteral("--bus=") + QString::fromUtf8(address),
               QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.DBus"),
               QStringLiteral("/org/freedesktop/DBus"),
               QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
               QStringLiteral("string:org.freedesktop.secrets")});
    ask.waitForFinished(5000);
    return ask.readAllStandardOutput().contains("boolean true");
}

} // namespace

LocalKeyring::LocalKeyring()
{
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    if (!m_bus.waitForStarted() || !m_bus.waitForReadyRead(10000))
        return;
    const QByteArray address = m_bus.readLine().trimmed();
    if (address.isEmpty())
        return;
    m_address = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", address);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
    m_keyring.setProcessEnvironment(env);
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                     QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted())
        return;
    // The unlock password is read from standard input.
    m_keyring.write("clave-de-prueba");
    m_keyring.waitForBytesWritten(5000);
    m_keyring.closeWriteChannel();
    // Asking before the daemon holds its bus name would have the bus start another, locked one.
    QElapsedTimer waited;
    waited.start();
    while (!secretsNameOwned(address)) {
        if (waited.elapsed() > 10000)
            return;
        QThread::msleep(50);
    }
    // The unlocked collection appears a moment after the service does.
    const QString probe = QStringLiteral("kq-probe");
    while (waited.elapsed() < 10000) {
        if (protect::secretstore::store(probe, probe, probe)) {
            m_started = protect::secretstore::remove(probe, probe);
            return;
        }
        QThread::msleep(50);
    }
}

LocalKeyring::~LocalKeyring()
{
    // libsecret keeps its service object, bound to this bus, for the whole process.
    secret_service_disconnect();
    // GLib's shared connection to this bus would end the process (SIGTERM) the next time an
    // event loop notices the bus gone.
    if (GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        g_object_unref(bus);
    }
    for (QProcess *p : {&m_keyring, &m_bus}) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
    }
}
