// The contact form's writes meeting what another copy of the program does on the same database
// file: the form's own connection and the test's second connection stand for the two copies.
#include "tests/contacts/contactostest.h"

#include "platform/ui/waitcursor.h"
#include "tests/support/unprivileged.h"

#include <QAction>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace {

const QString modifico = QStringLiteral("Otro usuario modificó este contacto; vuelva a "
                                        "cargarlo. Lo escrito queda en el formulario.");
const QString borrado = QStringLiteral("El contacto 2 fue borrado por otro usuario. Lo escrito "
                                       "queda en el formulario.");
const QString recrea = QStringLiteral("El contacto 2 fue borrado por otro usuario. ¿Desea "
                                      "crearlo nuevamente con los datos del formulario?");

class CambioAjeno : public ContactosTest
{
protected:
    frmMA_VINCULARI &form = formContacto();

    // Contact 2 as a save leaves it: linked to C0001 and P0001, filed under the last.
    void contactoGuardado()
    {
        tdb.exec(QStringLiteral("DELETE FROM MA_VINCULARI; DELETE FROM MA_VINCULARI_CUENTAS"));
        contacto(2, QStringLiteral("Jorge"), QString(), QStringLiteral("P0001"));
        enlace(2, QStringLiteral("C0001"));
        enlace(2, QStringLiteral("P0001"));
    }
    // Everything stored of contact 2: its row and its links.
    QStringList guardado()
    {
        return enMain(QStringLiteral("SELECT * FROM MA_VINCULARI"))
            + enMain(QStringLiteral("SELECT * FROM MA_VINCULARI_CUENTAS ORDER BY CUENTA"));
    }
    void elige(const QString &cuenta)
    {
        const auto filas = form.LstClientes->findItems(cuenta, Qt::MatchExactly, 0);
        ASSERT_EQ(filas.size(), 1) << cuenta.toStdString();
        form.LstClientes->setCurrentItem(filas.first());
    }
    void comando(const QString &clave) { form.UtilKep1_click(clave); }
    void quitar() { form.Toolbar2->findChild<QAction *>(QStringLiteral("QUITAR"))->trigger(); }
    QStringList avisosDesde(qsizetype desde) const
    {
        QStringList textos;
        for (qsizetype i = desde; i < dialogs.asked().size(); ++i)
            textos.append(dialogs.asked().at(i).text);
        return textos;
    }
};

} // namespace

// Every write road (Grabar, a new link, QUITAR, Borrar) × what the other copy did meanwhile.
// What the other stored is never written over unseen: the write is refused in the program's
// words and the form keeps what was typed; a further Grabar, the road by which a row re-read
// under stale boxes used to overwrite the other's change, is refused too.
TEST_F(CambioAjeno, EveryWriteRoadTellsAnotherUsersChangeAndOverwritesNothing)
{
    enum Camino { Grabar, EnlaceNuevo, Quitar, Borrar };
    const char *caminos[] = {"Grabar", "a new link", "QUITAR", "Borrar"};
    const struct
    {
        const char *caso;
        const char *sql;       // the other copy's write
        QString cuenta;        // the link QUITAR removes: the one the other removed, if any
    } otros[] = {
        {"changed the contact", "UPDATE MA_VINCULARI SET Telefono = '999' WHERE IdContacto = 2",
         QStringLiteral("C0001")},
        // QUITAR of a link that is not the last leaves the contact filed as it was.
        {"removed a link",
         "DELETE FROM MA_VINCULARI_CUENTAS WHERE IDCONTACTO = 2 AND CUENTA = 'C0001'",
         QStringLiteral("C0001")},
        // QUITAR of the last link files the contact under the one left.
        {"removed the last link",
         "DELETE FROM MA_VINCULARI_CUENTAS WHERE IDCONTACTO = 2 AND CUENTA = 'P0001'; "
         "UPDATE MA_VINCULARI SET CuentaRel = 'C0001' WHERE IdContacto = 2",
         QStringLiteral("P0001")},
        {"deleted the contact", "DELETE FROM MA_VINCULARI WHERE IdContacto = 2",
         QStringLiteral("C0001")},
    };
    for (int camino = Grabar; camino <= Borrar; ++camino) {
        for (int o = 0; o < 4; ++o) {
            const auto &otro = otros[o];
            const bool borro = o == 3;
            const std::string caso = std::string(caminos[camino]) + " / " + otro.caso;
            contactoGuardado();
            form.abrirContacto(QStringLiteral("2"));
            form.ponerTexto(7, QStringLiteral("111"));
            if (camino == EnlaceNuevo) {
                eligeEnLista(QStringLiteral("O'B1"), 1);
                form.Toolbar2->findChild<QAction *>(QStringLiteral("AGREGAR"))->trigger();
                form.ponerTexto(7, QStringLiteral("111"));
            }
            if (camino == Quitar)
                elige(otro.cuenta);
            tdb.exec(QString::fromUtf8(otro.sql));
            const QStringList delOtro = guardado();
            const qsizetype antes = dialogs.asked().size();

            QStringList esperados;
            bool rehusado = true;
            switch (camino) {
            case Grabar:
            case EnlaceNuevo:
                dialogs.answer(borro ? ui::AnswerNo : ui::AnswerOk);
                esperados = {borro ? recrea : modifico};
                comando(QStringLiteral("GRABAR"));
                break;
            case Quitar:
                dialogs.answer(ui::AnswerYes).answer(ui::AnswerOk);
                esperados = {QStringLiteral("¿Realmente desea eliminar el contacto %1...?")
                                 .arg(otro.cuenta == u"C0001" ? QStringLiteral("Ferreteria")
                                                              : QStringLiteral("Distribuidora")),
                             borro ? borrado : modifico};
                quitar();
                break;
            case Borrar:
                dialogs.answer(ui::AnswerYes);
                esperados = {QStringLiteral("Confirma la baja de este registro?")};
                if (o == 1) {
                    // The contact row is as it was read: the person's delete goes through.
                    rehusado = false;
                } else {
                    dialogs.answer(ui::AnswerOk);
                    esperados.append(borro ? QStringLiteral("El contacto 2 fue borrado por otro "
                                                            "usuario.")
                                           : modifico);
                }
                comando(QStringLiteral("BORRAR"));
                break;
            }
            EXPECT_EQ(avisosDesde(antes), esperados) << caso;
            EXPECT_TRUE(enGrupo(QStringLiteral("SELECT IdContacto FROM MA_VINCULARI")).isEmpty())
                << caso;
            if (!rehusado) {
                EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 0) << caso;
                continue;
            }
            EXPECT_EQ(guardado(), delOtro) << caso;
            if (camino == Borrar && borro) {
                // Gone as the person asked: the form is ready for the next contact.
                EXPECT_TRUE(form.texto(7).isEmpty()) << caso;
                continue;
            }
            EXPECT_EQ(form.texto(7), u"111") << caso;
            EXPECT_EQ(form.texto(1), u"Jorge") << caso;

            const qsizetype segundo = dialogs.asked().size();
            dialogs.answer(borro ? ui::AnswerNo : ui::AnswerOk);
            comando(QStringLiteral("GRABAR"));
            EXPECT_EQ(avisosDesde(segundo), QStringList{borro ? recrea : modifico}) << caso;
            EXPECT_EQ(guardado(), delOtro) << caso;
            EXPECT_EQ(form.texto(7), u"111") << caso;
        }
    }
}

namespace {

// Another copy of the program writing: a process that holds the database's write lock from
// when it says "held" until its input is closed, or for 20 s at most.
class OtraCopiaGrabando
{
public:
    explicit OtraCopiaGrabando(const QString &archivo)
    {
        m_proceso.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-c"),
                         QStringLiteral("import select, sqlite3, sys\n"
                                        "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                        "c.execute('BEGIN IMMEDIATE')\n"
                                        "print('held', flush=True)\n"
                                        "select.select([sys.stdin], [], [], 20)\n"
                                        "c.execute('COMMIT')\n"),
                         archivo});
        m_proceso.waitForReadyRead(10000);
        m_tiene = m_proceso.readLine().trimmed() == "held";
    }
    ~OtraCopiaGrabando() { termina(); }
    bool tiene() const { return m_tiene; }
    void termina()
    {
        m_proceso.closeWriteChannel();
        m_proceso.waitForFinished(10000);
    }

private:
    QProcess m_proceso;
    bool m_tiene = false;
};

// Answers as scripted, and runs `alPreguntar` as the question whose text holds `marca` comes.
class AlPreguntar : public ScriptedDialogs
{
public:
    AlPreguntar(QString marca, std::function<void()> alPreguntar)
        : m_marca(std::move(marca))
        , m_alPreguntar(std::move(alPreguntar))
    {
    }
    int messageBox(const QString &text, int style, const QString &title) override
    {
        if (text.contains(m_marca) && m_alPreguntar)
            std::exchange(m_alPreguntar, nullptr)();
        return ScriptedDialogs::messageBox(text, style, title);
    }

private:
    QString m_marca;
    std::function<void()> m_alPreguntar;
};

} // namespace

// A write while another copy holds the database for writing: the wait cursor shows while the
// write waits; at the command's time-out the person is told that another user is writing and
// offered to retry, before the other copy has finished. Reintentar after it finished writes
// what was typed; Cancelar keeps it in the form and writes nothing.
TEST_F(CambioAjeno, AWriteWaitingForAnotherCopyShowsTheWaitAndOffersToRetryAtTheTimeOut)
{
    DB_Dll &db = gDB_Dll();
    const int plazo = db.gCnn.commandTimeout();
    db.gCnn.setCommandTimeout(1);
    const QString ocupada = QStringLiteral("Otro usuario está grabando en la base de datos y no "
                                           "terminó en el tiempo de espera (1 s). Lo escrito "
                                           "queda en el formulario. ¿Desea reintentar?");
    const struct
    {
        const char *caso;
        std::function<void()> escribe;   // after its question, if it asks one
        bool pregunta;
        QString hecho;                   // a query on the stored rows
        QStringList antes, despues;
    } caminos[] = {
        {"Grabar", [&] { comando(QStringLiteral("GRABAR")); }, false,
         QStringLiteral("SELECT Telefono FROM MA_VINCULARI"), {QStringLiteral("555")},
         {QStringLiteral("111")}},
        {"QUITAR",
         [&] {
             elige(QStringLiteral("C0001"));
             quitar();
         },
         true, QStringLiteral("SELECT CUENTA FROM MA_VINCULARI_CUENTAS ORDER BY CUENTA"),
         {QStringLiteral("C0001"), QStringLiteral("P0001")}, {QStringLiteral("P0001")}},
        {"Borrar", [&] { comando(QStringLiteral("BORRAR")); }, true,
         QStringLiteral("SELECT IdContacto FROM MA_VINCULARI"), {QStringLiteral("2")}, {}},
    };
    for (const auto &c : caminos) {
        for (const int respuesta : {ui::AnswerRetry, ui::AnswerCancel}) {
            const std::string caso = std::string(c.caso)
                + (respuesta == ui::AnswerRetry ? " / Reintentar" : " / Cancelar");
            contactoGuardado();
            form.abrirContacto(QStringLiteral("2"));
            form.ponerTexto(7, QStringLiteral("111"));
            OtraCopiaGrabando otra(tdb.path());
            ASSERT_TRUE(otra.tiene()) << caso;

            // Looked at from a second thread: this one is held inside the wait.
            std::atomic<bool> terminado{false};
            std::atomic<bool> esperaVista{false};
            std::thread vigia([&] {
                while (!terminado && !esperaVista) {
                    if (ui::WaitCursor::showing()) {
                        const QCursor *cursor = QGuiApplication::overrideCursor();
                        esperaVista = cursor && cursor->shape() == Qt::WaitCursor;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            });
            bool relojAlPreguntar = true;
            {
                AlPreguntar preguntas(QStringLiteral("está grabando"), [&] {
                    relojAlPreguntar = QGuiApplication::overrideCursor() != nullptr;
                    if (respuesta == ui::AnswerRetry)
                        otra.termina();
                });
                if (c.pregunta)
                    preguntas.answer(ui::AnswerYes);
                preguntas.answer(respuesta);
                c.escribe();
                terminado = true;
                vigia.join();
                ASSERT_EQ(preguntas.asked().size(), c.pregunta ? 2 : 1) << caso;
                EXPECT_EQ(preguntas.asked().last().text, ocupada) << caso;
                EXPECT_EQ(preguntas.asked().last().buttons(), ui::RetryCancel) << caso;
            }
            ui::installDialogs(&dialogs);
            otra.termina();
            EXPECT_TRUE(esperaVista) << caso;
            EXPECT_FALSE(relojAlPreguntar) << caso;
            EXPECT_EQ(enMain(c.hecho), respuesta == ui::AnswerRetry ? c.despues : c.antes)
                << caso;
            if (respuesta == ui::AnswerCancel) {
                EXPECT_EQ(form.texto(7), u"111") << caso;
            }
        }
    }
    db.gCnn.setCommandTimeout(plazo);
}

// A database file the program may read but not write: the form's connection opened by a user
// who may not write the file, as the engine then opens it. Each write road says so in words and
// keeps what was typed; nothing is written or replicated.
TEST_F(CambioAjeno, AWriteToADatabaseThatMayOnlyBeReadIsRefusedInWords)
{
    const QString soloLectura = QStringLiteral("La base de datos se puede leer pero no modificar: "
                                               "no se grabó nada. Lo escrito queda en el "
                                               "formulario.");
    contactoGuardado();
    tdb.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QTemporaryDir carpeta;
    QFile::setPermissions(carpeta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              | QFile::ReadGroup | QFile::WriteGroup
                                              | QFile::ExeGroup | QFile::ReadOther
                                              | QFile::WriteOther | QFile::ExeOther);
    const QString copia = carpeta.filePath(QStringLiteral("lectura.db"));
    ASSERT_TRUE(QFile::copy(tdb.path(), copia));
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString conexion = QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=%1;")
                                 .arg(copia);
    {
        Unprivileged sinPrivilegios;
        gDB_Dll().OpenServerADODB(false, 3, conexion, false, false);
    }
    ASSERT_TRUE(gDB_Dll().gOpenFlag) << gDB_Dll().falloApertura().description.toStdString();
    const auto guardadoEnCopia = [&] {
        ado::Connection c;
        c.open(conexion);
        return rows::joined(c, QStringLiteral("SELECT * FROM MA_VINCULARI"))
            + rows::joined(c, QStringLiteral("SELECT * FROM MA_VINCULARI_CUENTAS ORDER BY "
                                             "CUENTA"));
    };
    const QStringList antes = guardadoEnCopia();

    const struct
    {
        const char *caso;
        std::function<void()> escribe;
        bool pregunta;
    } caminos[] = {
        {"Grabar", [&] { comando(QStringLiteral("GRABAR")); }, false},
        {"QUITAR",
         [&] {
             elige(QStringLiteral("C0001"));
             quitar();
         },
         true},
        {"Borrar", [&] { comando(QStringLiteral("BORRAR")); }, true},
    };
    for (const auto &c : caminos) {
        form.abrirContacto(QStringLiteral("2"));
        form.ponerTexto(7, QStringLiteral("111"));
        const qsizetype desde = dialogs.asked().size();
        if (c.pregunta)
            dialogs.answer(ui::AnswerYes);
        dialogs.answer(ui::AnswerOk);
        c.escribe();

        ASSERT_EQ(avisosDesde(desde).size(), c.pregunta ? 2 : 1) << c.caso;
        EXPECT_EQ(avisosDesde(desde).last(), soloLectura) << c.caso;
        EXPECT_EQ(dialogs.asked().last().buttons(), ui::OkOnly) << c.caso;
        EXPECT_EQ(guardadoEnCopia(), antes) << c.caso;
        EXPECT_EQ(form.texto(7), u"111") << c.caso;
        EXPECT_TRUE(enGrupo(QStringLiteral("SELECT IdContacto FROM MA_VINCULARI")).isEmpty())
            << c.caso;
    }
}
