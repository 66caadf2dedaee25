// Times one setting replicated to ten point-of-sale terminals, two of them unreachable, against
// the bound the connection time-outs set: every unreachable terminal may cost one connection
// time-out. Measured twice: the unreachable ones on a closed local port (refused at once), then
// on a local port that takes the connection and never answers.
#include "database/databases.h"
#include "database/db_dll.h"
#include "platform/shell/shell.h"
#include "platform/ui/dialogs.h"
#include "replication/actualizagempresas.h"
#include "settings/config.h"
#include "tests/support/db/testdatabase.h"

#include <QApplication>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int Terminales = 10;
constexpr int Inalcanzables = 2;
constexpr int ConnectTimeoutSeconds = 5;   // the database object's connection time-out

// Answers every message with OK and counts them.
class Respuestas : public ui::Dialogs
{
public:
    int mensajes = 0;
    int messageBox(const QString &, int, const QString &) override { return ++mensajes, 1; }
    QString inputBox(const QString &, const QString &, const QString &, bool *) override
    {
        return QString();
    }
    QString openFileName(const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    QString saveFileName(const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    [[noreturn]] void terminate(int code) override { std::exit(code); }
};

// A port on 127.0.0.1 that completes the connection (the kernel's backlog does) and never
// says a word: the listening socket is never accepted from.
class PuertoMudo
{
public:
    PuertoMudo()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in direccion{};
        direccion.sin_family = AF_INET;
        direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof direccion;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&direccion), largo) != 0
            || ::listen(m_fd, 16) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&direccion), &largo) != 0) {
            std::perror("silent port");
            std::exit(1);
        }
        m_puerto = ntohs(direccion.sin_port);
    }
    ~PuertoMudo() { ::close(m_fd); }
    int puerto() const { return m_puerto; }

private:
    int m_fd = -1;
    int m_puerto = 0;
};

// One run on a database of its own; the unreachable terminals' server is `inalcanzable`.
void medir(Respuestas &respuestas, const QString &inalcanzable, const char *como)
{
    TestDatabase tdb;
    shell::setProgramFolder(tdb.folder());
    QString filas;
    for (int i = 1; i <= Terminales; ++i) {
        const bool caida = i <= Inalcanzables;
        if (!caida)
            tdb.addSibling(QStringLiteral("TPV%1").arg(i));
        filas += QStringLiteral("%1('%2', 'Caja %2', '%3', 'TPV%2', 'caja', 'x', 0, 0)")
                     .arg(i > 1 ? QStringLiteral(",") : QString())
                     .arg(i)
                     .arg(caida ? inalcanzable : QStringLiteral("sqlite"));
    }
    tdb.exec(QStringLiteral("INSERT INTO V_TA_TPV (Codigo, Descripcion, Server, Dbname, Usuario, "
                            "Password, INTERNET, BAJA) VALUES ")
             + filas
             + QStringLiteral(";INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                              "('DATOS', 'TITULOCLIENTES', 'Clientes 1.5')"));

    respuestas.mensajes = 0;
    DB_Dll &db = gDB_Dll();
    db.setServidor(QStringLiteral("sqlite"));
    db.setDBName(QStringLiteral("test"));
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    db.OpenServerADODB(false, 3, tdb.connectionString(), false, false);

    QElapsedTimer reloj;
    reloj.start();
    QString tabla = QStringLiteral("TA_CONFIGURACION");
    ActualizaGEmpresas(tabla, 1, QStringLiteral("'TITULOCLIENTES'"), QString(), QString(),
                       QString(), QString(), QString(), QString());
    const double ms = double(reloj.nsecsElapsed()) / 1e6;
    const double cota = Inalcanzables * ConnectTimeoutSeconds * 1000.0;
    std::printf("replicate one change to %d terminals (%d unreachable, %s, %d messages): "
                "%.1f ms; time-out bound %.0f ms; ratio %.3f\n",
                Terminales, Inalcanzables, como, respuestas.mensajes, ms, cota, ms / cota);
    for (DB_Dll *d : {&db, &gDB_DllRemota(), &gDB_DllGrupo()}) {
        if (d->gCnn.state() == ado::adStateOpen)
            d->gCnn.close();
        d->gOpenFlag = false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Respuestas respuestas;
    ui::installDialogs(&respuestas);

    PuertoMudo mudo;
    medir(respuestas, QStringLiteral("127.0.0.1,1"), "refusing");
    medir(respuestas, QStringLiteral("127.0.0.1,%1").arg(mudo.puerto()), "silent");
    return 0;
}
