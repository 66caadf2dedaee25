#include "startup/iniciaaplicacion.h"

#include "lookup/gclscons.h"
#include "platform/ado/indexregistry.h"
#include "platform/ado/recordset.h"
#include "platform/shell/shell.h"
#include "platform/text/textfile.h"
#include "settings/globals.h"
#include "settings/snapshot.h"
#include "base/vornutil.h"
#include "signon/accessdialog.h"
#include "signon/conexiones.h"
#include "signon/frmacceso.h"
#include "database/db_dll.h"
#include "tests/support/dbdll/dbtest.h"
#include "tests/support/printers.h"
#include "tests/support/scopedenv.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/testfiles.h"
#include "tests/support/unprivileged.h"
#include "sharedwindows/gdisplay.h"
#include "sharedwindows/lbf_ctrldisplay.h"
#include "signon/accessdialog_seam.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString cod(const QString &clave)
{
    return gUtil().CodificaTexto(clave);
}

// The database files opened while one lives, by whether the thread that made it opened them.
class AperturasPorHilo
{
public:
    AperturasPorHilo()
    {
        s_hilo = std::this_thread::get_id();
        s_aqui = 0;
        s_otroHilo = 0;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&cuenta));
    }
    ~AperturasPorHilo() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&cuenta)); }
    int aqui() const { return s_aqui; }
    int enOtroHilo() const { return s_otroHilo; }

private:
    // Runs for every connection as it opens, on the thread that opens it.
    static int cuenta(sqlite3 *, char **, const sqlite3_api_routines *)
    {
        ++(std::this_thread::get_id() == s_hilo ? s_aqui : s_otroHilo);
        return SQLITE_OK;
    }
    static inline std::thread::id s_hilo;
    static inline std::atomic<int> s_aqui{0};
    static inline std::atomic<int> s_otroHilo{0};
};

// The lines of the banner as each painting showed them, while one lives.
class LineasDelCartel : public QObject
{
public:
    LineasDelCartel() { qApp->installEventFilter(this); }
    ~LineasDelCartel() override { qApp->removeEventFilter(this); }

    QStringList vistas;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *linea = qobject_cast<QLabel *>(objeto);
        if (linea && evento->type() == QEvent::Paint
            && qobject_cast<Lbf_CtrlDisplay *>(linea->window()) && !linea->text().isEmpty()
            && !vistas.contains(linea->text()))
            vistas << linea->text();
        return false;
    }
};

// The banners in existence, shown or not.
QList<Lbf_CtrlDisplay *> carteles()
{
    QList<Lbf_CtrlDisplay *> hallados;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *cartel = qobject_cast<Lbf_CtrlDisplay *>(w))
            hallados << cartel;
    }
    return hallados;
}

// A table of 100,000 rows made before its index, which the program declares: a file whose
// first open builds the index for a while.
void tablaSinIndice(const QString &archivo, const QString &tabla)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const QString sql = QStringLiteral(
        "CREATE TABLE %1 (Id INTEGER PRIMARY KEY, Nombre VARCHAR(50)); "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO %1 SELECT i, 'Contacto ' || (i * 7919 % 100000) FROM n").arg(tabla);
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    ado::declareIndex({tabla, u"IX_"_s + tabla,
                       QStringLiteral("CREATE INDEX IX_%1 ON %1 (Nombre COLLATE CI_AS)")
                           .arg(tabla)});
}

void limpiarSesion()
{
    for (DB_Dll *d : {&gDB_Dll(), &gDB_DllEstadisticas()})
        resetDbObject(*d);
    sesion().usuario.clear();
    sesion().clave.clear();
    sesion().esAdministrador = false;
    sesion().caja.clear();
    sesion().parametroAdicional.clear();
    sesion().claveSesion.clear();
    sesion().menu.clear();
    sesion().correo = CorreoUsuario();
    gTimeOutEstadisticas = 45;
    gTituloClientes.clear();
    gClsCons() = Lib_ClsCons3();
}

// The real connection dialog, answered as a person does: each time it shows, the next answer
// types into its boxes and presses "Conectar", from inside the dialog's own event loop.
class PersonaEnElDialogo : public QObject
{
public:
    struct Respuesta
    {
        QString clave;              // typed over whatever the password box offers
        QStringList vio;            // filled in: user and password boxes as offered
    };

    PersonaEnElDialogo() { qApp->installEventFilter(this); }
    ~PersonaEnElDialogo() override { qApp->removeEventFilter(this); }

    QList<Respuesta> respuestas;
    QList<QStringList> vistos;     // user and password boxes as each showing offered them

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        auto *dialogo = qobject_cast<frmAcceso *>(objeto);
        if (!dialogo || evento->type() != QEvent::Show)
            return false;
        QMetaObject::invokeMethod(this, [this, dialogo] { responde(*dialogo); },
                                  Qt::QueuedConnection);
        return false;
    }

private:
    void responde(frmAcceso &d)
    {
        vistos.append({d.TxtUserId->text(), d.TxtUserPassword->text()});
        if (respuestas.isEmpty()) {
            ADD_FAILURE() << "connection dialog shown unexpectedly";
            QTest::mouseClick(d.bcCancelar, Qt::LeftButton);
            return;
        }
        const Respuesta r = respuestas.takeFirst();
        QTest::mouseClick(d.TxtUserPassword, Qt::LeftButton);
        QTest::keyClick(d.TxtUserPassword, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.TxtUserPassword, r.clave);
        QTest::mouseClick(d.bcAceptar, Qt::LeftButton);
    }
};

// A sign-on on a fresh database "test" of the sqlite server, in its own program folder with the
// statistics database beside it. The connection dialog answers from `respuestas`; any showing
// nobody expected fails the test.
class Startup : public ::testing::Test
{
protected:
    Startup()
        : temp("TEMP", tempDir.path().toLocal8Bit())
        , computadora("COMPUTERNAME", "estacion-de-trabajo-de-la-administracion")
        , usuario("USERNAME", "operadora")
        , carpetaAnterior(shell::programFolder())
    {
        shell::setProgramFolder(tdb.folder());
        estadisticas = tdb.addSibling(QStringLiteral("KQ_ESTADISTICAS"));
        limpiarSesion();
        tdb.exec(QStringLiteral(
            "INSERT INTO TA_USUARIOS (Nombre, Sistema, Password, Administrador, eMail_Server, "
            "email_usuario) VALUES ('ANA', 'VORN', '%1', 1, 'Gmail', 'ana@x.com'), "
            "('LUIS', 'OTRO', '%2', 0, NULL, NULL);"
            "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
            "('DATOS', 'TITULOCLIENTES', 'Clientes y amigos');"
            "INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES "
            "('T1', 'C:\\KQ\\test_startup.exe', 'Agenda de contactos');"
            "INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('ANA', 'T1');")
                     .arg(cod(QStringLiteral("Secreta")), cod(QStringLiteral("luis"))));
        // The program's wiring of the database object's windows.
        databaseUi() = signOnWindows();
        setAccessDialogRunner([this](const DB_Dll::Acceso &inicial) {
            mostrados.append(inicial);
            if (respuestas.isEmpty()) {
                ADD_FAILURE() << "connection dialog shown unexpectedly";
                return DB_Dll::Acceso();
            }
            return respuestas.takeFirst();
        });
    }
    ~Startup() override
    {
        setAccessDialogRunner(nullptr);
        databaseUi() = DatabaseUi();
        gDisplay().CartelCerrar();
        limpiarSesion();
        shell::setProgramFolder(carpetaAnterior);
    }

    static QString parametros(const QString &base, const QString &clave)
    {
        return QStringLiteral(" ; @server=sqlite; @dbname=%1; @usuario=ANA; @Password=%2; "
                              "@ParametroAdicional=FACT 12; vorn@ ; @UsuarioLogeado = ; "
                              "@Caja=3;")
            .arg(base, cod(clave));
    }

    void inicia(const QString &texto)
    {
        QString cadena;
        IniciaAplicacion(false, texto, cadena, 3);
    }

    static DB_Dll::Acceso acepta(const QString &base, const QString &usuario,
                                 const QString &clave)
    {
        DB_Dll::Acceso a;
        a.Aceptar = true;
        a.TxtDbName = base;
        a.TxtServidor = QStringLiteral("sqlite");
        a.TxtUserId = usuario;
        a.TxtUserPassword = clave;
        return a;
    }

    static QVariantList columna(const QString &archivo, const QString &sql)
    {
        ado::Connection c;
        c.open(QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=%1;").arg(archivo));
        ado::Recordset rs;
        rs.open(sql, c);
        QVariantList valores;
        for (; !rs.eof(); rs.moveNext())
            valores.append(rs.field(0).value());
        rs.close();
        c.close();
        return valores;
    }
    static void ejecuta(const QString &archivo, const QString &sql)
    {
        ado::Connection c;
        c.open(QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=%1;").arg(archivo));
        c.execute(sql);
        c.close();
    }
    QVariantList columna(const QString &sql) { return columna(tdb.path(), sql); }

    // What a start that ends without a session leaves for a script to read.
    struct Fallo
    {
        int exitCode = -1;
        QStringList stderrLines;   // the start-up's own lines on standard error
        QString logLine;           // the last line of KQERR.LOG
    };
    Fallo iniciaSinExito(const QString &texto)
    {
        Fallo f;
        ::testing::internal::CaptureStderr();
        try {
            inicia(texto);
            ADD_FAILURE() << "the program started";
        } catch (const ui::ProgramEnded &e) {
            f.exitCode = e.exitCode;
        }
        const QString err = QString::fromLocal8Bit(::testing::internal::GetCapturedStderr());
        for (const QString &line : err.split(u'\n'))
            if (line.contains(u": no se pudo iniciar: "))
                f.stderrLines << line;
        const QStringList log =
            text::readLines(QDir(tempDir.path()).filePath(QStringLiteral("KQERR.LOG")));
        f.logLine = log.value(log.size() - 1);
        return f;
    }
    // The line both standard error and KQERR.LOG carry, and the answer the log keeps.
    static void esperaFallo(const Fallo &f, const QString &causa, const QString &respondio,
                            const char *caso)
    {
        EXPECT_EQ(f.exitCode, 1) << caso;
        const QString linea = QStringLiteral("test_startup: no se pudo iniciar: ") + causa;
        EXPECT_EQ(f.stderrLines, QStringList{linea}) << caso;
        EXPECT_TRUE(f.logLine.contains(QStringLiteral("Rutina: - IniciaAplicacion Mensaje Ha "
                                                      "ocurrido el Siguiente Error (")))
            << caso << ": " << f.logLine.toStdString();
        const QString cola = QStringLiteral(") ") + causa + QStringLiteral(" Respondió : ")
            + respondio;
        EXPECT_TRUE(f.logLine.endsWith(cola))
            << caso << ": " << f.logLine.toStdString();
    }

    QTemporaryDir tempDir;
    ScopedEnv temp;
    ScopedEnv computadora;
    ScopedEnv usuario;
    QString carpetaAnterior;
    TestDatabase tdb;
    QString estadisticas;
    QList<DB_Dll::Acceso> respuestas;
    QList<DB_Dll::Acceso> mostrados;
};

TEST_F(Startup, SignsInFromTheParameterStringWithoutAsking)
{
    ScriptedDialogs dialogs;
    AperturasPorHilo aperturas;
    inicia(parametros(QStringLiteral("test"), QStringLiteral("secreta")));

    // The main and statistics databases open on the thread that starts the program: it has
    // one.
    EXPECT_GE(aperturas.aqui(), 2);
    EXPECT_EQ(aperturas.enOtroHilo(), 0);
    EXPECT_TRUE(mostrados.isEmpty());
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_EQ(gUsuarioActivo, u"ANA");
    EXPECT_EQ(gClaveUsuario, u"secreta");
    EXPECT_TRUE(gEsAdministrador);
    // The user's own sending account comes with the sign-in.
    EXPECT_TRUE(sesion().correo.encontrado);
    EXPECT_EQ(sesion().correo.servidor, u"Gmail");
    EXPECT_EQ(sesion().correo.usuario, u"ana@x.com");
    EXPECT_EQ(gCaja, u"3");
    EXPECT_EQ(gParametroAdicional, u"FACT 12");
    // Computer and user name in capitals, cut to 50 characters.
    EXPECT_EQ(gClaveSesion, u"ESTACION-DE-TRABAJO-DE-LA-ADMINISTRACION|OPERADORA");
    EXPECT_EQ(gCadenaODBC(), u"DSN=test; UID=test; PWD=");
    EXPECT_EQ(gTituloClientes, u"Clientes y amigos");
    DB_Dll &db = gDB_Dll();
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn.commandTimeout(), 45);
    EXPECT_EQ(db.gCnn.isolationLevel(), 256);
    // The statistics database had no time-out: it is written as 0 and 45 is used.
    EXPECT_EQ(columna(estadisticas, QStringLiteral("SELECT Grupo || '=' || Valor FROM "
                                                   "TA_CONFIGURACION WHERE Clave = 'TIMEOUT'")),
              QVariantList{QStringLiteral("BaseDeDatos=0")});
    EXPECT_TRUE(gClsCons().gUsarMascarasConsultas);
    EXPECT_TRUE(QFileInfo(gClsCons().gRutaMascaraConsultas).isFile());
    EXPECT_EQ(QFileInfo(gClsCons().gRutaMascaraConsultas).dir(), QDir(tdb.folder()));

    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT Maquina || '|' || Usuario || '|' || Formulario || '|' || Tarea || "
                  "'|' || NombreUsuario FROM Control_Acceso")),
              QVariantList{QStringLiteral("ESTACION-DE-TRABAJO-DE-LA-ADMINISTRACION|ANA|"
                                          "TEST_STARTUP|AGENDA DE CONTACTOS|ANA")});
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES")),
              QVariantList{0});
}

TEST_F(Startup, KeepsAnExistingQueryFileAndTheConfiguredTimeOut)
{
    const QString consultas = QDir(tdb.folder()).filePath(QStringLiteral("CONSULTAS.XQJ"));
    writeAll(consultas, "del editor");
    ejecuta(estadisticas, QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) "
                                         "VALUES ('BaseDeDatos', 'TIMEOUT', '30')"));
    ScriptedDialogs dialogs;
    inicia(parametros(QStringLiteral("test"), QStringLiteral("secreta")));

    EXPECT_EQ(readAll(consultas), QByteArray("del editor"));
    EXPECT_EQ(gClsCons().gRutaMascaraConsultas, consultas);
    EXPECT_EQ(gDB_Dll().gCnn.commandTimeout(), 30);
    EXPECT_EQ(gTimeOutEstadisticas, 30);
}

TEST_F(Startup, ThreeWrongPasswordsEndTheProgramAndLeaveNoAdministrator)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk).answer(ui::AnswerOk).answer(ui::AnswerOk)
        .answer(ui::AnswerOk).expectTerminate();
    for (int i = 0; i < 3; ++i)
        respuestas.append(acepta(QStringLiteral("test"), QStringLiteral("ANA"),
                                 QStringLiteral("mala%1").arg(i)));

    EXPECT_THROW(inicia(parametros(QStringLiteral("test"), QStringLiteral("errada"))),
                 ui::ProgramEnded);

    ASSERT_EQ(dialogs.asked().size(), 5);
    const auto &q = dialogs.asked();
    EXPECT_EQ(q[0].text, u"El usuario o clave en la base de datos es incorrecto!\r\n"
                         u"Intentelo nuevamente");
    EXPECT_EQ(q[0].title, u"Atencion!");
    EXPECT_EQ(q[0].icon(), ui::Critical);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(q[i].text, u"Usuario o Clave incorrecta");
        EXPECT_EQ(q[i].title, u"Atencion");
        EXPECT_EQ(q[i].icon(), ui::Information);
    }
    EXPECT_EQ(q[4].text, u"Demasiados intentos para iniciar sesión!\r\n"
                         u"Comuniquese con el administrador de sistemas");
    EXPECT_EQ(q[4].icon(), ui::Critical);
    EXPECT_TRUE(dialogs.terminated());
    EXPECT_EQ(dialogs.exitCode(), 1);

    // The dialog first offers what the string held, then what was typed last.
    ASSERT_EQ(mostrados.size(), 3);
    EXPECT_EQ(mostrados[0].TxtDbName, u"test");
    EXPECT_EQ(mostrados[0].TxtServidor, u"sqlite");
    EXPECT_EQ(mostrados[0].TxtUserId, u"ANA");
    EXPECT_EQ(mostrados[0].TxtUserPassword, u"errada");
    EXPECT_EQ(mostrados[2].TxtUserPassword, u"mala1");

    EXPECT_EQ(columna(QStringLiteral("SELECT Tipo_accion || '|' || Usuario || '|' || SYSTEMUSER "
                                     "FROM V_MV_CPTEACCIONES")),
              QVariantList(3, QStringLiteral("A|ANA|Intento de inicio de sesion fallido")));
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), QVariantList{0});
    // A user found with a wrong password is never the signed-in user.
    EXPECT_TRUE(gUsuarioActivo.isEmpty());
    EXPECT_TRUE(gClaveUsuario.isEmpty());
    EXPECT_FALSE(gEsAdministrador);
    EXPECT_FALSE(gDB_Dll().gEsAdmin);
}

TEST_F(Startup, TheRealDialogSignsInWhatWasTypedWithOrWithoutAConnectionList)
{
    // The first start on a workstation has no BASES.TXT: pressing "Conectar" registers the
    // connection, which refills the list; what stood in the boxes is still the answer.
    setAccessDialogRunner(nullptr);
    for (const bool conLista : {false, true}) {
        SCOPED_TRACE(conLista ? "with BASES.TXT" : "without BASES.TXT");
        limpiarSesion();
        tdb.exec(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES; DELETE FROM Control_Acceso"));
        QFile::remove(rutaBases());
        if (conLista)
            AgregaConexionBases(QStringLiteral("SQLITE / TEST"), QStringLiteral("test"),
                                QStringLiteral("test"), QString(), QStringLiteral("sqlite"));
        ScriptedDialogs dialogs;
        dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk);
        PersonaEnElDialogo persona;
        persona.respuestas = {{QStringLiteral("mala")}, {QStringLiteral("Secreta")}};

        inicia(parametros(QStringLiteral("test"), QStringLiteral("errada")));

        // Offered first what the string held, then what was typed last.
        EXPECT_EQ(persona.vistos, (QList<QStringList>{{QStringLiteral("ANA"),
                                                        QStringLiteral("errada")},
                                                       {QStringLiteral("ANA"),
                                                        QStringLiteral("mala")}}));
        ASSERT_EQ(dialogs.asked().size(), 2);
        EXPECT_EQ(dialogs.asked().at(1).text, u"Usuario o Clave incorrecta");
        EXPECT_EQ(gUsuarioActivo, u"ANA");
        EXPECT_EQ(gClaveUsuario, u"Secreta");
        EXPECT_TRUE(gDB_Dll().gOpenFlag);
        // The failed attempt names the user that was tried.
        EXPECT_EQ(columna(QStringLiteral("SELECT Usuario || '|' || SYSTEMUSER FROM "
                                         "V_MV_CPTEACCIONES")),
                  QVariantList{QStringLiteral("ANA|Intento de inicio de sesion fallido")});
        EXPECT_EQ(columna(QStringLiteral("SELECT Usuario FROM Control_Acceso")),
                  QVariantList{QStringLiteral("ANA")});
        ASSERT_EQ(leeRegistrosBases().size(), 1);
        EXPECT_EQ(leeRegistrosBases().first().nombre, u"SQLITE / TEST");
    }
}

TEST_F(Startup, CancellingTheDialogEndsAtOnce)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk).expectTerminate();
    respuestas.append(DB_Dll::Acceso());

    EXPECT_THROW(inicia(parametros(QStringLiteral("test"), QStringLiteral("errada"))),
                 ui::ProgramEnded);
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(mostrados.size(), 1);
    EXPECT_EQ(dialogs.exitCode(), 1);
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES")), QVariantList{0});
}

TEST_F(Startup, AWrongThenRightAnswerSignsInWithLetterCaseIgnored)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk);
    respuestas.append(acepta(QStringLiteral("test"), QStringLiteral("LUIS"),
                             QStringLiteral("luis")));
    respuestas.append(acepta(QStringLiteral("TEST"), QStringLiteral("ANA"),
                             QStringLiteral("SECRETA")));

    inicia(parametros(QStringLiteral("test"), QStringLiteral("errada")));

    // LUIS belongs to another program family.
    EXPECT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(gUsuarioActivo, u"ANA");
    EXPECT_TRUE(gEsAdministrador);
    EXPECT_EQ(columna(QStringLiteral("SELECT Usuario FROM V_MV_CPTEACCIONES")),
              QVariantList{QStringLiteral("LUIS")});
    EXPECT_EQ(columna(QStringLiteral("SELECT Usuario FROM Control_Acceso")),
              QVariantList{QStringLiteral("ANA")});
}

TEST_F(Startup, AnotherDatabaseInTheDialogIsConnectedAndCheckedAgain)
{
    const QString otra = tdb.addSibling(QStringLiteral("otra"));
    ejecuta(otra, QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Sistema, Password) VALUES "
                                 "('ANA', 'Zq418mt', '%1')")
                      .arg(cod(QStringLiteral("de la otra"))));
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk);
    // Valid here, so the new database is connected; there the check fails and a new series
    // starts on that database.
    respuestas.append(acepta(QStringLiteral("otra"), QStringLiteral("ANA"),
                             QStringLiteral("secreta")));
    respuestas.append(acepta(QStringLiteral("otra"), QStringLiteral("ANA"),
                             QStringLiteral("de la otra")));

    inicia(parametros(QStringLiteral("test"), QStringLiteral("errada")));

    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked()[1].text, dialogs.asked()[0].text);
    ASSERT_EQ(mostrados.size(), 2);
    EXPECT_EQ(mostrados[1].TxtDbName, u"otra");
    EXPECT_EQ(gDB_Dll().gDBName(), u"otra");
    EXPECT_FALSE(gEsAdministrador);
    EXPECT_EQ(columna(otra, QStringLiteral("SELECT Usuario FROM Control_Acceso")),
              QVariantList{QStringLiteral("ANA")});
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), QVariantList{0});
}

TEST_F(Startup, WithoutServerTheConnectionDialogAsksAndCancelEnds)
{
    ScriptedDialogs dialogs;
    dialogs.expectTerminate();
    respuestas.append(DB_Dll::Acceso());

    EXPECT_THROW(inicia(QStringLiteral("@dbname=test;")), ui::ProgramEnded);
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_EQ(mostrados[0].TxtServidor, QString());
    EXPECT_EQ(gCaja, u"1");
    EXPECT_EQ(dialogs.exitCode(), 1);
}

TEST_F(Startup, WithoutServerTheConnectionDialogConnectsAndSignsIn)
{
    ScriptedDialogs dialogs;
    respuestas.append(acepta(QStringLiteral("test"), QStringLiteral("ANA"),
                             QStringLiteral("secreta")));

    inicia(QStringLiteral("@dbname=test;"));

    EXPECT_EQ(mostrados.size(), 1);
    EXPECT_EQ(gDB_Dll().gServidor(), u"sqlite");
    EXPECT_EQ(gUsuarioActivo, u"ANA");
    EXPECT_EQ(gClaveUsuario, u"secreta");
    EXPECT_EQ(columna(QStringLiteral("SELECT Usuario FROM Control_Acceso")),
              QVariantList{QStringLiteral("ANA")});
}

TEST_F(Startup, ALastFieldWithoutItsSemicolonIsLeftUnread)
{
    // The family's reader cannot take a value that no ";" ends: that step is skipped and the
    // cash register keeps what it held; the rest of the start goes on.
    ScriptedDialogs dialogs;
    sesion().caja = QStringLiteral("7");
    inicia(QStringLiteral("@server=sqlite;@dbname=test;@usuario=ANA;@Password=%1;@Caja=5")
               .arg(cod(QStringLiteral("secreta"))));
    EXPECT_TRUE(mostrados.isEmpty());
    EXPECT_EQ(gClaveUsuario, u"secreta");
    EXPECT_EQ(gCaja, u"7");
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), QVariantList{1});
}

TEST_F(Startup, AnEmptyCashRegisterIsRegisterOne)
{
    ScriptedDialogs dialogs;
    inicia(QStringLiteral("@server=sqlite;@dbname=test;@usuario=ANA;@Password=%1;@Caja=;")
               .arg(cod(QStringLiteral("secreta"))));
    EXPECT_EQ(gCaja, u"1");
}

TEST_F(Startup, AFailedStartIsLoggedAndToldOnStandardErrorAndEndsWithOne)
{
    const QString carpeta = QDir(tdb.folder()).absolutePath();
    writeAll(QDir(carpeta).filePath(QStringLiteral("basura.db")), QByteArray(2048, 'x'));
    const QString noAbre = QStringLiteral("No se pudo conectar a la base de datos: Cannot open "
                                          "database \"%1\" requested by the login. The login "
                                          "failed. (%2)");
    const QString noHay = QStringLiteral("file not found: ") + carpeta
        + QStringLiteral("/nada.db");
    const QString faltan = QStringLiteral("La cadena de parámetros no indica %1, y se canceló el "
                                          "diálogo de conexión");
    // Paths the engine cannot open: it adds up to 8 bytes to the name for its journal, the
    // system takes names of 255 bytes and the engine paths of 512.
    tdb.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QString nombreLargo = QString(249, u'n') + QStringLiteral(".db");
    ASSERT_TRUE(QFile::copy(tdb.path(), QDir(carpeta).filePath(nombreLargo)));
    QString hondo = carpeta;
    while (hondo.size() < 520 - 10)
        hondo += u'/' + QString(qMin<qsizetype>(60, 520 - 10 - hondo.size() - 1), u'd');
    hondo += u'/' + QString(520 - hondo.size() - 4, u'r') + QStringLiteral(".db");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(hondo).path()));
    ASSERT_TRUE(QFile::copy(tdb.path(), hondo));
    ASSERT_EQ(hondo.toUtf8().size(), 520);
    const struct {
        const char *caso;
        QString parametros;
        QList<int> respuestas;   // to the question whether to try again
        int dialogos;            // connection dialogs, each cancelled
        QString causa;
        QString respondio;
    } casos[] = {
        {"missing file, the user declines to try again",
         parametros(QStringLiteral("nada"), QStringLiteral("secreta")), {ui::AnswerNo}, 0,
         noAbre.arg(QStringLiteral("nada.db"), noHay), QStringLiteral("No")},
        {"missing file, the user tries again and cancels the dialog",
         parametros(QStringLiteral("nada"), QStringLiteral("secreta")), {ui::AnswerYes}, 1,
         noAbre.arg(QStringLiteral("nada.db"), noHay), QStringLiteral("Cancelar")},
        {"not a database", parametros(QStringLiteral("basura"), QStringLiteral("secreta")),
         {ui::AnswerNo}, 0,
         noAbre.arg(QStringLiteral("basura.db"),
                    QString(carpeta + u"/basura.db is not a database")),
         QStringLiteral("No")},
        {"a file name of 252 bytes",
         parametros(QDir(carpeta).filePath(nombreLargo), QStringLiteral("secreta")),
         {ui::AnswerNo}, 0,
         noAbre.arg(nombreLargo,
                    QStringLiteral("the file name %1 is 252 bytes long, and the engine needs to "
                                   "add up to 8 bytes to it for its journal within the 255 "
                                   "bytes a name may have").arg(nombreLargo)),
         QStringLiteral("No")},
        {"a path of 520 bytes", parametros(hondo, QStringLiteral("secreta")), {ui::AnswerNo}, 0,
         noAbre.arg(QFileInfo(hondo).fileName(),
                    QStringLiteral("the path %1 is 520 bytes long, and the engine opens no "
                                   "path longer than 512 bytes with the up to 8 bytes it adds "
                                   "for its journal").arg(hondo)),
         QStringLiteral("No")},
        {"no server nor database", QStringLiteral("@usuario=ANA;"), {}, 1,
         faltan.arg(QStringLiteral("el servidor ni la base de datos")),
         QStringLiteral("Cancelar")},
        {"no database", QStringLiteral("@server=sqlite;@usuario=ANA;@Password=%1;")
                            .arg(cod(QStringLiteral("secreta"))), {}, 1,
         faltan.arg(QStringLiteral("la base de datos")), QStringLiteral("Cancelar")},
    };
    for (const auto &c : casos) {
        limpiarSesion();
        mostrados.clear();
        ScriptedDialogs dialogs;
        for (int r : c.respuestas)
            dialogs.answer(r);
        dialogs.expectTerminate();
        for (int i = 0; i < c.dialogos; ++i)
            respuestas.append(DB_Dll::Acceso());

        esperaFallo(iniciaSinExito(c.parametros), c.causa, c.respondio, c.caso);
        EXPECT_EQ(mostrados.size(), c.dialogos) << c.caso;
        ASSERT_EQ(dialogs.asked().size(), c.respuestas.size()) << c.caso;
        if (!c.respuestas.isEmpty()) {
            // The question names the cause and the user who signs in.
            const ScriptedDialogs::Question &q = dialogs.asked().first();
            EXPECT_EQ(q.buttons(), ui::YesNo) << c.caso;
            EXPECT_TRUE(q.text.contains(c.causa.mid(c.causa.indexOf(u"Cannot")))) << c.caso;
            EXPECT_TRUE(q.text.contains(u"para el usuario ANA existe")) << c.caso;
        }
    }
}

TEST_F(Startup, AReadOnlyFolderIsNamedAsTheCause)
{
    QTemporaryDir carpeta;
    const QString copia = carpeta.filePath(QStringLiteral("copia.db"));
    ASSERT_TRUE(QFile::copy(tdb.path(), copia));
    QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                     | QFile::ReadOther);
    const auto abierta = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(carpeta.path(), abierta);
    QFile::setPermissions(tempDir.path(), abierta | QFile::WriteOwner | QFile::WriteGroup
                                              | QFile::WriteOther);
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerNo).expectTerminate();

    Fallo f;
    {
        Unprivileged sinPrivilegios;
        f = iniciaSinExito(parametros(copia, QStringLiteral("secreta")));
    }
    QFile::setPermissions(carpeta.path(), abierta | QFile::WriteOwner);

    esperaFallo(f,
                QStringLiteral("No se pudo conectar a la base de datos: Cannot open database "
                               "\"copia.db\" requested by the login. The login failed. (the "
                               "folder %1 is read-only, and the database needs to write "
                               "there)").arg(QDir(carpeta.path()).absolutePath()),
                QStringLiteral("No"), "read-only folder");
}

// A database file the user may read but not write opens, and the start says so before anything
// is typed that could not be saved, naming the file; a file that may be written is not named.
TEST_F(Startup, AFileThatMayOnlyBeReadIsSaidSoAtTheStart)
{
    QTemporaryDir carpeta;
    const auto abierta = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    for (const QString &c : {carpeta.path(), tempDir.path(), tdb.folder()})
        QFile::setPermissions(c, abierta);
    for (const QString &c : QDir(tdb.folder()).entryList(QDir::Files))
        QFile::setPermissions(QDir(tdb.folder()).filePath(c), abierta & ~QFile::ExeOwner
                                                                  & ~QFile::ExeGroup
                                                                  & ~QFile::ExeOther);
    // Whole files: what the journal still holds goes into them first.
    tdb.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const auto lectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto escritura = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const struct
    {
        const char *caso;
        QFileDevice::Permissions permisos;
        bool avisa;
    } casos[] = {
        {"read-only file", lectura, true},
        {"writable file", lectura | escritura, false},
    };
    for (const auto &c : casos) {
        limpiarSesion();
        const QString copia = QDir(carpeta.path()).absoluteFilePath(
            QStringLiteral("%1.db").arg(QString::fromLatin1(c.caso).replace(u' ', u'_')));
        ASSERT_TRUE(QFile::copy(tdb.path(), copia)) << c.caso;
        QFile::setPermissions(copia, c.permisos);
        ScriptedDialogs dialogs;
        if (c.avisa)
            dialogs.answer(ui::AnswerOk);
        {
            Unprivileged sinPrivilegios;
            inicia(parametros(copia, QStringLiteral("secreta")));
        }
        EXPECT_EQ(gUsuarioActivo, u"ANA") << c.caso;
        if (!c.avisa) {
            EXPECT_TRUE(dialogs.asked().isEmpty()) << c.caso;
            continue;
        }
        ASSERT_FALSE(dialogs.asked().isEmpty()) << c.caso;
        EXPECT_EQ(dialogs.asked().first().text,
                  QStringLiteral("La base de datos %1 se puede leer pero no modificar: el "
                                 "archivo es de solo lectura para este usuario. Los cambios no "
                                 "se podrán grabar.")
                      .arg(copia))
            << c.caso;
        EXPECT_EQ(dialogs.asked().first().icon(), ui::Exclamation) << c.caso;
    }
}

// An empty database file (an interrupted copy, a full disk) is refused before the engine
// opens it and stays empty; a file the user may not read is named unreadable. One message
// names the file, and the start ends.
TEST_F(Startup, AnEmptyOrUnreadableDatabaseFileIsRefusedUntouched)
{
    QTemporaryDir carpeta;
    const auto abierta = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
        | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    for (const QString &c : {carpeta.path(), tempDir.path()})
        QFile::setPermissions(c, abierta | QFile::WriteGroup | QFile::WriteOther);
    const QString vacia = QDir(carpeta.path()).absoluteFilePath(QStringLiteral("vacia.db"));
    const QString cerrada = QDir(carpeta.path()).absoluteFilePath(QStringLiteral("cerrada.db"));
    writeAll(vacia, QByteArray());
    QFile::setPermissions(vacia, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                     | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
    ASSERT_TRUE(QFile::copy(tdb.path(), cerrada));
    QFile::setPermissions(cerrada, QFileDevice::Permissions());
    const struct
    {
        const char *caso;
        QString archivo;
        QString mensaje;
    } casos[] = {
        {"empty", vacia,
         QStringLiteral("El archivo de la base de datos %1 está vacío (0 bytes): no es una base "
                        "de datos. Así lo deja una copia interrumpida o un disco lleno; "
                        "reemplácelo por una copia de resguardo.").arg(vacia)},
        {"unreadable", cerrada,
         QStringLiteral("No se puede leer el archivo de la base de datos %1: el usuario no tiene "
                        "permiso de lectura sobre él.").arg(cerrada)},
    };
    for (const auto &c : casos) {
        limpiarSesion();
        ScriptedDialogs dialogs;
        dialogs.answer(ui::AnswerOk).expectTerminate();
        Fallo f;
        {
            Unprivileged sinPrivilegios;
            f = iniciaSinExito(parametros(c.archivo, QStringLiteral("secreta")));
        }
        ASSERT_EQ(dialogs.asked().size(), 1) << c.caso;
        EXPECT_EQ(dialogs.asked().at(0).text, c.mensaje) << c.caso;
        EXPECT_EQ(dialogs.asked().at(0).buttons(), ui::OkOnly) << c.caso;
        EXPECT_EQ(f.exitCode, 1) << c.caso;
        EXPECT_EQ(f.stderrLines,
                  QStringList{QStringLiteral("test_startup: no se pudo iniciar: No se pudo "
                                             "conectar a la base de datos: ")
                              + c.mensaje})
            << c.caso;
    }
    EXPECT_EQ(QFileInfo(vacia).size(), 0);
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("cerrada.db"), QStringLiteral("vacia.db")}));
}

TEST_F(Startup, AReadOnlyProgramFolderKeepsTheStatisticsDatabaseInTheUserFolder)
{
    // An installed program folder the user cannot write ships the statistics database; the
    // main database lies elsewhere. The time-out the start writes goes to the user's copy.
    const auto abierta = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const auto escritura = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    QTemporaryDir programa;
    QTemporaryDir datos;
    QTemporaryDir bases;
    const QString enviada = programa.filePath(QStringLiteral("KQ_ESTADISTICAS.db"));
    const QString principal = bases.filePath(QStringLiteral("test.db"));
    // Whole files: what the journal still holds goes into them first.
    tdb.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_TRUE(QFile::copy(estadisticas, enviada));
    ASSERT_TRUE(QFile::copy(tdb.path(), principal));
    QFile::setPermissions(enviada, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(principal, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                                         | escritura);
    for (const QString &carpeta : {datos.path(), bases.path(), tempDir.path()})
        QFile::setPermissions(carpeta, abierta | escritura);
    QFile::setPermissions(programa.path(), abierta);
    shell::setProgramFolder(programa.path());
    const ScopedEnv datosUsuario("XDG_DATA_HOME", datos.path().toUtf8());
    ScriptedDialogs dialogs;
    QString copia;
    {
        Unprivileged sinPrivilegios;
        inicia(parametros(principal, QStringLiteral("secreta")));
        copia = QDir(shell::userDataFolder()).filePath(QStringLiteral("KQ_ESTADISTICAS.db"));
    }
    QFile::setPermissions(programa.path(), abierta | QFile::WriteOwner);

    EXPECT_EQ(gUsuarioActivo, u"ANA");
    EXPECT_TRUE(gDB_DllEstadisticas().gOpenFlag);
    EXPECT_EQ(gTimeOutEstadisticas, 45);
    const QString timeOut = QStringLiteral("SELECT Grupo || '=' || Valor FROM TA_CONFIGURACION "
                                           "WHERE Clave = 'TIMEOUT'");
    EXPECT_EQ(columna(copia, timeOut), QVariantList{QStringLiteral("BaseDeDatos=0")});
    EXPECT_EQ(columna(enviada, timeOut), QVariantList());
}

TEST_F(Startup, ASecondCallChecksAgainAndLogsAgain)
{
    ScriptedDialogs dialogs;
    inicia(parametros(QStringLiteral("test"), QStringLiteral("secreta")));
    tdb.exec(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = 'Clientela' "
                            "WHERE Clave = 'TITULOCLIENTES'"));
    const QString conexion = gDB_Dll().gConnString();

    inicia(QString());

    EXPECT_TRUE(mostrados.isEmpty());
    EXPECT_EQ(gDB_Dll().gConnString(), conexion);
    EXPECT_EQ(gTituloClientes, u"Clientela");
    EXPECT_EQ(columna(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")), QVariantList{2});
}

TEST_F(Startup, AnUnexpectedFailureIsLoggedAndToldBeforeTheEnd)
{
    tdb.exec(QStringLiteral("ALTER TABLE TA_USUARIOS RENAME COLUMN Password TO Clave"));
    ScriptedDialogs dialogs;
    // The database object's own dialog for the failed query, then start-up's message.
    dialogs.answer(ui::AnswerIgnore).answer(ui::AnswerOk).expectTerminate();

    EXPECT_THROW(inicia(parametros(QStringLiteral("test"), QStringLiteral("secreta"))),
                 ui::ProgramEnded);
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_TRUE(dialogs.asked()[1].title.contains(u"IniciaAplicacion"));
    EXPECT_EQ(dialogs.exitCode(), 1);
    EXPECT_TRUE(readAll(QDir(tempDir.path()).filePath(QStringLiteral("KQERR.LOG")))
                    .contains("Rutina: - IniciaAplicacion"));
    // Nobody was signed in.
    EXPECT_TRUE(gUsuarioActivo.isEmpty());
    EXPECT_FALSE(gEsAdministrador);
}

TEST_F(Startup, TheIniFileBuildsTheParameterString)
{
    writeAll(QDir(tdb.folder()).filePath(QStringLiteral("zq418mt.ini")),
             "[ESTACION-DE-TRABAJO-DE-LA-ADMINISTRACION|OPERADORABaseDeDatos]\r\n"
             "Servidor=sql|ite\r\nDbName=test\r\nUsuario=" + cod(QStringLiteral("ANA")).toLatin1()
                 + "\r\n");
    writeAll(QDir(tdb.folder()).filePath(QStringLiteral("Instalacion.ini")),
             "[BaseDeDatos]\r\nClaveInicio=" + cod(QStringLiteral("inicial")).toLatin1()
                 + "\r\n");
    EXPECT_EQ(ParametrosDesdeIni(),
              QStringLiteral("@server=sqlite; @dbname= test; @usuario= ANA; @Password= %1; "
                             "@ParametroAdicional=; @Caja=1;vorn@")
                  .arg(cod(QStringLiteral("inicial"))));
}

} // namespace

// The start banner tells of an index being built on a file the start opens. Once started, an
// open that builds one (another database, a window's own connection) leaves the banner that is
// up alone, and makes none when there is none.
TEST_F(Startup, OnlyTheStartTellsOfAnIndexBeingBuilt)
{
    ScriptedDialogs dialogs;
    tablaSinIndice(tdb.path(), u"T_GRANDE_INICIO"_s);
    const QString otra = tdb.addSibling(u"OTRA"_s);
    tablaSinIndice(otra, u"T_GRANDE_DESPUES"_s);
    const auto abre = [](const QString &archivo) {
        ado::Connection c;
        c.open(u"Provider=SQLOLEDB;Server=sqlite;Database="_s + archivo);
        const bool construido = c.execute(u"SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                          "'IX_T_GRANDE_DESPUES'"_s)
                                    .field(0).value().toInt() == 1;
        c.close();
        return construido;
    };
    {
        LineasDelCartel lineas;
        inicia(parametros(u"test"_s, u"secreta"_s));
        EXPECT_TRUE(lineas.vistas.contains(u"Preparando la base de datos…"_s))
            << lineas.vistas.join(u" | ").toStdString();
    }
    EXPECT_TRUE(carteles().isEmpty());

    // Another operation's banner is up while the other file is opened for the first time.
    bool cancelado = false;
    gDisplay().CartelInicio(u"Imprimiendo"_s, false);
    gDisplay().CartelMostrar(cancelado, u"Comprobante 1 de 3"_s, u"Espere"_s);
    {
        LineasDelCartel lineas;
        EXPECT_TRUE(abre(otra));
        EXPECT_FALSE(lineas.vistas.contains(u"Preparando la base de datos…"_s));
    }
    ASSERT_EQ(carteles().size(), 1);
    EXPECT_EQ(carteles().first()->LblCtrol[0]->text(), u"Comprobante 1 de 3");
    gDisplay().CartelCerrar();

    // And with no banner up, none appears.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(otra.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    EXPECT_EQ(sqlite3_exec(db, "DROP INDEX IX_T_GRANDE_DESPUES", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
    EXPECT_TRUE(abre(otra));
    EXPECT_TRUE(carteles().isEmpty());
}
