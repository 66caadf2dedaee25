#include "database/databaseui.h"
#include "tests/support/dbdll/dbtest.h"

namespace {

class Connection : public DbTest
{
protected:
    ~Connection() override
    {
        databaseUi().dialogoAcceso = nullptr;
        databaseUi().claveLoginBase = nullptr;
    }
};

} // namespace

TEST_F(Connection, ConnectionTextsByServer)
{
    databaseUi().claveLoginBase = ([] { return QStringLiteral("secreta"); });
    faults.serverDown();
    struct Case { QString servidor; QString proveedor; QString extendido; QString texto; };
    const QList<Case> cases = {
        {QStringLiteral("SRV01"), QString(), QString(),
         QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV01;Database=EMPRESA;Connect Timeout=5;"
                        "UId=EMPRESA;Pwd=****;")},
        {QStringLiteral("SRV01\\INST"), QStringLiteral("OraOLEDB.Oracle.1"),
         QStringLiteral("App=Contactos;"),
         QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV01\\INST;Database=EMPRESA;"
                        "Connect Timeout=5;App=Contactos;UId=EMPRESA;Pwd=****;")},
        {QStringLiteral("ORA#"), QStringLiteral("SQLOLEDB"), QStringLiteral("App=Contactos;"),
         QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=EMPRESA;UId=EMPRESA;"
                        "Pwd=****;")},
    };
    for (const Case &c : cases) {
        DB_Dll otro;
        otro.setServidor(c.servidor);
        otro.setDBName(QStringLiteral("EMPRESA"));
        otro.setUsuario(QStringLiteral("EMPRESA"));
        otro.setUserPassWord(QStringLiteral("secreta"));
        otro.setProveedor(c.proveedor);
        otro.setExtended(c.extendido);
        otro.OpenServerADODB(false, 3, QStringLiteral("  "), true, false);
        EXPECT_EQ(otro.gConnString(), c.texto) << qPrintable(otro.gConnString());
        // The password travels only in the text handed to another connection.
        EXPECT_EQ(ado::parseConnectionString(otro.textoConexion()).password, u"secreta");
        EXPECT_EQ(faults.openTexts().last(), c.texto);
        EXPECT_FALSE(otro.gOpenFlag);
        EXPECT_EQ(otro.gProveedor(), c.proveedor.isEmpty() ? QStringLiteral("SQLOLEDB")
                                                         : c.proveedor);
    }
}

TEST_F(Connection, ReadyTextIsUsedUnchangedAndAdminFlagsFollowTheArguments)
{
    const QString texto = tdb.connectionString();
    tdb.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Sistema, Administrador) VALUES "
                            "('ANA', 'CONTACTOS', 1), ('LUIS', 'CONTACTOS', 0);"));
    struct Case { bool validaAdmin; bool muestraError; QString usuario; bool admin; };
    const QList<Case> cases = {
        {false, true, QStringLiteral("LUIS"), true},
        {true, false, QStringLiteral("LUIS"), true},
        {true, true, QStringLiteral("ANA"), true},
        {true, true, QStringLiteral("LUIS"), false},
    };
    for (const Case &c : cases) {
        DB_Dll otro;
        otro.setDBName(QStringLiteral("test"));
        sesion().usuario = c.usuario;
        otro.OpenServerADODB(false, 3, texto, c.validaAdmin, c.muestraError);
        EXPECT_EQ(otro.gConnString(),
                  QString(texto).replace(QStringLiteral("Pwd=test"), QStringLiteral("Pwd=****")));
        EXPECT_TRUE(otro.gOpenFlag);
        ado::Connection copia;
        copia.open(otro.textoConexion());
        EXPECT_EQ(copia.state(), ado::adStateOpen);
        EXPECT_EQ(otro.gEsAdmin, c.admin) << c.usuario.toStdString();
    }
    sesion().usuario.clear();
}

TEST_F(Connection, TheDialogIsAskedAndCancelledWithoutTouchingTheConnection)
{
    DB_Dll::Acceso visto;
    databaseUi().dialogoAcceso = ([&](const DB_Dll::Acceso &inicial) {
        visto = inicial;
        return DB_Dll::Acceso();
    });
    sesion().usuario = QStringLiteral("ANA");
    DB_Dll otro;
    otro.setServidor(QStringLiteral("SRV02"));
    const int opens = faults.opens();
    otro.OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_FALSE(otro.gOpenFlag);
    EXPECT_EQ(faults.opens(), opens);
    EXPECT_EQ(visto.TxtServidor, QStringLiteral("SRV02"));
    EXPECT_EQ(visto.TxtUserId, QStringLiteral("ANA"));
    sesion().usuario.clear();

    // Accepted for Oracle: the server is marked and the login is named after the database.
    databaseUi().dialogoAcceso = ([](const DB_Dll::Acceso &) {
        DB_Dll::Acceso a;
        a.Aceptar = true;
        a.TxtDbName = QStringLiteral("XE");
        a.TxtServidor = QStringLiteral("ORA");
        a.CboPlataformaDB = 1;
        return a;
    });
    faults.serverDown();
    otro.OpenServerADODB(true, 3, QString(), false, false);
    EXPECT_EQ(otro.gServidor(), QStringLiteral("ORA#"));
    EXPECT_EQ(otro.gUsuario(), QStringLiteral("XE"));
    EXPECT_EQ(otro.gProveedor(), QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_FALSE(otro.gOpenFlag);
}

TEST_F(Connection, AFailedOpenNeverReadsAsOpen)
{
    faults.serverDown();
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerNo);
    DB_Dll otro(&db); // a second object, as the program makes them
    otro.OpenServerADODB(false, 3, tdb.connectionString(), true, true);
    EXPECT_FALSE(otro.gOpenFlag);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_TRUE(dialogs.asked().first().text.startsWith(
        QStringLiteral(" Estado de Sql: 08001\rNumero de Error: -2147467259\rDescripcion: ")));
    EXPECT_TRUE(dialogs.asked().first().text.endsWith(
        QStringLiteral("SRV01\\VORNKEP\r\n3. Verifique si el inicio de sesion para el usuario  "
                       "existe\r\n\r\n\r\n - Desea Intentarlo Nuevamente??? ")));

    // Yes asks the dialog again and tries once more.
    databaseUi().dialogoAcceso = ([&](const DB_Dll::Acceso &) {
        faults.serverUp();
        DB_Dll::Acceso a;
        a.Aceptar = true;
        a.TxtDbName = tdb.path();
        a.TxtServidor = QStringLiteral("sqlite");
        return a;
    });
    faults.serverDown();
    dialogs.answer(ui::AnswerYes);
    otro.OpenServerADODB(false, 3, tdb.connectionString(), false, true);
    EXPECT_TRUE(otro.gOpenFlag);
    EXPECT_EQ(otro.gCnn.state(), ado::adStateOpen);
}

// A failure the connection's error list does not hold (here no Oracle driver is configured)
// is shown as it is, and the object still reads as closed.
TEST_F(Connection, AnUnlistedOpenFailureLeavesTheFlagDown)
{
    ScopedEnv sinDriver("KQ_ORACLE_ODBC_DRIVER", QByteArray());
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk);
    DB_Dll otro(&db);
    otro.setServidor(QStringLiteral("ORA#"));
    otro.setDBName(QStringLiteral("XE"));
    otro.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(otro.gCnn.errors().isEmpty());
    EXPECT_FALSE(otro.gOpenFlag);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked().first().text.startsWith(
        QStringLiteral("No ODBC driver for Oracle is configured")))
        << qPrintable(dialogs.asked().first().text);
}

TEST_F(Connection, OpeningAnOpenConnectionReopensSilently)
{
    ScriptedDialogs dialogs;
    const int opens = faults.opens();
    db.OpenServerADODB(false, 3, tdb.connectionString(), false, true);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(faults.opens(), opens + 1);
    EXPECT_TRUE(dialogs.asked().isEmpty());
}

TEST_F(Connection, ReconnectingAndMakingSure)
{
    DB_Dll nunca;
    EXPECT_FALSE(nunca.ReintentaConectar());

    const int opens = faults.opens();
    EXPECT_TRUE(db.ReintentaConectar());
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn.commandTimeout(), 10);
    ASSERT_EQ(faults.opens(), opens + 1);
    EXPECT_TRUE(faults.openTexts().last().endsWith(QStringLiteral("Connect Timeout=5;")));

    db.setConnString(tdb.connectionString() + QStringLiteral("connect timeout=2;"));
    EXPECT_TRUE(db.ReintentaConectar());
    EXPECT_EQ(faults.openTexts().last().count(QStringLiteral("timeout"), Qt::CaseInsensitive), 1);

    db.gCnn.close();
    EXPECT_TRUE(db.AsegurarConexion());
    EXPECT_EQ(db.gCnn.state(), ado::adStateOpen);
}

// The program's own date function is known on the connections it opens, the look-ups' too.
TEST_F(Connection, TheProgramsDateFunctionIsKnownOnItsConnections)
{
    ado::Connection copia;
    copia.open(db.textoConexion());
    for (ado::Connection *c : {&db.gCnn, &copia}) {
        ado::Recordset rs = c->execute(QStringLiteral(
            "SELECT DBO.FN_SOLO_FECHA('2024-05-06 13:14:15'), FN_SOLO_FECHA(NULL)"));
        EXPECT_EQ(rs.field(0).value().toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
        EXPECT_TRUE(rs.field(1).value().isNull());
    }
}
