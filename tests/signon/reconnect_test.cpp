#include "database/databaseui.h"
#include "signon/frmreconectar.h"
#include "tests/support/dbdll/dbtest.h"
#include "database/db_dll_seam.h"

#include <QProgressBar>
#include <QPushButton>

namespace {

// On an object of its own: the reconnection counters live as long as their object.
class Reconnect : public DbTest
{
protected:
    Reconnect()
    {
        databaseUi().ventanaReconexion = &cargaFrmReconectar;
        db.setLogErr(folder.filePath(QStringLiteral("propio.log")));
        db.OpenServerADODB(false, 3, tdb.connectionString(), false, false);
    }

    ~Reconnect() override { databaseUi().ventanaReconexion = nullptr; }

    DB_Dll propio{&gDB_Dll()}; // a second object over the main one, as the program makes them
    DB_Dll &db = propio;

    // What the window showed at each attempt of a series: progress and whether "Reintentar"
    // could be pressed (read when the attempt reaches the server).
    struct Attempt { int progress; bool retryEnabled; };
    void watchAttempts(const std::function<void(int attempt, frmReconectar *)> &act = {})
    {
        faults.onOpen([this, act] {
            frmReconectar *w = frmReconectar::current();
            if (!w)
                return;
            attempts << Attempt{w->prgIntentos->value(), w->CmdReintentar->isEnabled()};
            if (act)
                act(int(attempts.size()), w);
        });
    }

    void abrir()
    {
        QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS");
        db.AbrirRecordset(sql, rs);
    }

    QList<Attempt> attempts;
    ado::Recordset rs;
};

QString pregunta()
{
    return QStringLiteral("SE PERDIÓ LA CONEXION CON EL SERVIDOR. (SRV01) \r\n\r\n¿Querés que "
                          "intentemos reconectar (Sí) \r\no cerrar la aplicación (No)?");
}

} // namespace

TEST_F(Reconnect, ASilentReconnectRepeatsTheOpen)
{
    ScriptedDialogs dialogs;
    for (int vez = 0; vez < 3; ++vez) {
        faults.dropNextExecutions(1);
        abrir();
        EXPECT_EQ(rs.state(), ado::adStateOpen);
    }
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_EQ(frmReconectar::current(), nullptr);
}

TEST_F(Reconnect, NoToTheQuestionEndsTheProgram)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerNo).expectTerminate();
    faults.serverDown();
    EXPECT_THROW(abrir(), ui::ProgramEnded);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().text, pregunta());
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("Conexión a la base de datos"));
    EXPECT_EQ(dialogs.asked().first().style, int(ui::YesNo) + ui::Critical);
}

TEST_F(Reconnect, TheWindowRetriesUntilTheServerIsBack)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerYes);
    faults.serverDown();
    watchAttempts([this](int attempt, frmReconectar *) {
        if (attempt == 3)
            faults.serverUp();
    });
    abrir();
    ASSERT_EQ(attempts.size(), 3);
    EXPECT_EQ(attempts[0].progress, 10);
    EXPECT_EQ(attempts[1].progress, 20);
    EXPECT_EQ(attempts[2].progress, 30);
    EXPECT_EQ(frmReconectar::current(), nullptr);
    EXPECT_EQ(rs.state(), ado::adStateOpen);
}

TEST_F(Reconnect, ReintentarStartsANewSeries)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerYes);
    faults.serverDown();
    int waits = 0;
    setEsperaReconexion([&](int ms) {
        EXPECT_EQ(ms, 500);
        ++waits;
    });
    watchAttempts([this](int attempt, frmReconectar *w) {
        if (attempt == 10)
            w->CmdReintentar->click();
        if (attempt == 12)
            faults.serverUp();
    });
    abrir();
    ASSERT_EQ(attempts.size(), 12);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(attempts[i].progress, (i + 1) * 10);
        EXPECT_EQ(attempts[i].retryEnabled, i == 9) << i;
    }
    EXPECT_EQ(attempts[10].progress, 10);
    EXPECT_EQ(attempts[11].progress, 20);
    EXPECT_EQ(waits, 11);
    EXPECT_EQ(rs.state(), ado::adStateOpen);
}

TEST_F(Reconnect, CerrarSistemaEndsTheProgramAfterTheCurrentAttempt)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerYes).expectTerminate();
    faults.serverDown();
    watchAttempts([](int attempt, frmReconectar *w) {
        if (attempt == 2)
            w->cmdCancelar->click();
    });
    EXPECT_THROW(abrir(), ui::ProgramEnded);
    EXPECT_EQ(attempts.size(), 2);
    EXPECT_EQ(frmReconectar::current(), nullptr);
}

TEST_F(Reconnect, OtherErrorsAreShownWithoutReconnecting)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerAbort);
    const int opens = faults.opens();
    QString sql = QStringLiteral("SELECT * FROM NO_EXISTE");
    db.AbrirRecordset(sql, rs);
    EXPECT_EQ(faults.opens(), opens);
    EXPECT_EQ(rs.state(), ado::adStateClosed);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked().first().title.endsWith(
        QStringLiteral(" - AbrirRecordset Aviso al operador!!! - 2 ")));
}

TEST_F(Reconnect, NoConnectionIsReportedThenTheOpenFailureIsJudged)
{
    db.gCnn.close();
    faults.failNextOpen(ado::Error{ado::errc::ProviderNotFound, QStringLiteral("Sin proveedor"),
                                   QStringLiteral("ADO"), QString(), 0});
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerAbort)     // AsegurarConexion's own failure
        .answer(ui::AnswerIgnore);      // "No hay conexión con la base de datos."
    abrir();
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_TRUE(dialogs.asked()[0].title.contains(QStringLiteral(" - AsegurarConexion ")));
    EXPECT_EQ(dialogs.asked()[1].text,
              QStringLiteral("Ha ocurrido el Siguiente Error (-2147221503) No hay conexión con "
                             "la base de datos."));
    // The open on the closed connection then failed and was repaired silently.
    EXPECT_EQ(rs.state(), ado::adStateOpen);
}

// Failures reported with the generic number that leave the connection usable: shown at once,
// no reconnect, and the open transaction survives them.
TEST_F(Reconnect, OrdinaryFailuresKeepTheConnectionAndItsTransaction)
{
    struct Case
    {
        const char *name;
        std::optional<ado::Error> injected;   // none: the query itself fails
    };
    const auto generic = [](const char *state, qint32 native) {
        return ado::Error{ado::errc::Fail, QStringLiteral("falla"), QString(),
                          QString::fromLatin1(state), native};
    };
    const QList<Case> cases = {
        {"ambiguous column", std::nullopt},
        {"busy database", generic("HYT00", ado::native::LockTimeout)},
        {"deadlock", generic("40001", 1205)},
        {"unmapped engine error", generic("HY000", 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.gCnn.beginTrans();
        db.gCnn.execute(QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO, VALOR) "
                                       "VALUES ('F', '") + QString::fromLatin1(c.name)
                        + QStringLiteral("')"));
        if (c.injected)
            faults.failNextExecution(*c.injected);
        const int opens = faults.opens();
        ScriptedDialogs dialogs;
        dialogs.answer(ui::AnswerAbort);
        QString sql = c.injected ? QStringLiteral("SELECT * FROM MA_CUENTAS")
                                 : QStringLiteral("SELECT CODIGO FROM MA_CUENTAS a, MA_CUENTAS b");
        db.AbrirRecordset(sql, rs);
        EXPECT_EQ(faults.opens(), opens);
        ASSERT_EQ(dialogs.asked().size(), 1);
        EXPECT_TRUE(dialogs.asked().first().title.contains(QStringLiteral(" - AbrirRecordset ")));
        EXPECT_NO_THROW(db.gCnn.commitTrans());
        EXPECT_EQ(count(QStringLiteral("TA_CONFIG_FORM"),
                        QStringLiteral("VALOR = '") + QString::fromLatin1(c.name) + u'\''),
                  1);
    }
}

// A connection that breaks again after every silent reconnect leads to the question.
TEST_F(Reconnect, SilentReconnectsAreBoundedPerStep)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerNo).expectTerminate();
    faults.dropNextExecutions(50);
    const int opens = faults.opens();
    EXPECT_THROW(abrir(), ui::ProgramEnded);
    EXPECT_EQ(faults.opens(), opens + 2);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().text, pregunta());
}
