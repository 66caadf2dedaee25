#include "platform/ado/exception.h"
#include "tests/support/dbdll/dbtest.h"

namespace {

class Statements : public DbTest
{
protected:
    Statements()
    {
        tdb.exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES "
                                "('1', 'uno');"));
    }

    QString descripcion()
    {
        ado::Recordset rs;
        rs.open(QStringLiteral("SELECT Descripcion FROM MA_CUENTAS WHERE CODIGO = '1'"),
                tdb.connection());
        return rs.value(QStringLiteral("Descripcion")).toString();
    }
};

} // namespace

TEST_F(Statements, AdminMarkerReachesTheRealTableForEveryUser)
{
    gConfidencialidad = true;
    db.gEsAdmin = false;
    QString sql = QStringLiteral("UPDATE @Admin_MA_CUENTAS SET Descripcion = 'real' "
                                 "WHERE CODIGO = '1'");
    qint32 filas = 0;
    db.EjecutaConsultaSQL(sql, filas);
    EXPECT_EQ(sql, QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'real' WHERE CODIGO = '1'"));
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(descripcion(), QStringLiteral("real"));

    // Statements never pass the synonyms; queries always do.
    QString update = QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'x' WHERE CODIGO = '1'");
    db.EjecutaConsultaSQL(update);
    EXPECT_EQ(lastSql(), update);
    QString query = QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1 = 1");
    ado::Recordset rs;
    db.AbrirRecordset(query, rs);
    EXPECT_EQ(query, QStringLiteral("SELECT * FROM SS_MA_CUENTAS WHERE 1 = 1"));
    EXPECT_EQ(rs.state(), ado::adStateOpen);
    EXPECT_FALSE(rs.eof());
}

TEST_F(Statements, BrokenConnectionRepeatsTheStatementAtMostTwice)
{
    for (const int drops : {1, 2, 3}) {
        const int antes = faults.executions();
        faults.dropNextExecutions(drops);
        db.EjecutaConsultaSQL(QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'd%1' WHERE "
                                             "CODIGO = '1'").arg(drops));
        EXPECT_EQ(faults.executions() - antes, qMin(drops + 1, 3)) << drops;
        EXPECT_EQ(descripcion() == QStringLiteral("d%1").arg(drops), drops < 3) << drops;
    }
}

TEST_F(Statements, AServerThatStaysAwayIsTriedFourTimesBeforeAsking)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerYes).answer(ui::AnswerNo).expectTerminate();
    faults.serverDown();
    const int antes = faults.opens();
    int opensAlPreguntar = -1;
    faults.onOpen([&] {
        if (opensAlPreguntar < 0 && !dialogs.asked().isEmpty())
            opensAlPreguntar = faults.opens() - 1 - antes;
    });
    EXPECT_THROW(db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM MA_CUENTAS")),
                 ui::ProgramEnded);
    EXPECT_EQ(opensAlPreguntar, 4);
    EXPECT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("AVISO AL OPERADOR"));
}

TEST_F(Statements, ATransactionIsNeverRepeatedAndKeepsItsErrors)
{
    faults.dropNextExecutions(1);
    const int opens = faults.opens();
    const int antes = faults.executions();
    QString script = QStringLiteral("BEGIN TRANSACTION\r\nUPDATE MA_CUENTAS SET Descripcion = "
                                    "'t' WHERE CODIGO = '1'\r\nCOMMIT TRANSACTION");
    db.EjecutaConsultaSQL(script);
    EXPECT_EQ(faults.executions() - antes, 1);
    EXPECT_EQ(faults.opens(), opens);
    ASSERT_FALSE(db.gCnn.errors().isEmpty());
    EXPECT_EQ(db.gCnn.errors().item(0).nativeError, 11);
    EXPECT_EQ(descripcion(), QStringLiteral("uno"));
}

TEST_F(Statements, TruncationStaysInTheErrorListAndIsLogged)
{
    faults.failNextExecution(ado::Error{ado::errc::Fail,
                                        QStringLiteral("String or binary data would be "
                                                       "truncated."),
                                        QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                                        QStringLiteral("22001"), ado::native::Truncation});
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'x'"));
    ASSERT_EQ(db.gCnn.errors().count(), 1);
    EXPECT_EQ(db.gCnn.errors().item(0).nativeError, 8152);
    EXPECT_TRUE(log().endsWith(" Rutina: - EjecutaConsultaSQL Mensaje Ha ocurrido el Siguiente "
                               "Error (-2147467259) String or binary data would be truncated. "
                               "Respondi\xf3 : \r\n"))
        << log().constData();
}

TEST_F(Statements, EachObjectRepairsItsOwnConnection)
{
    // The main object stays healthy while another one loses its connection.
    TestDatabase otra(QStringLiteral("otra"));
    otra.exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('9');"));
    DB_Dll remota;
    remota.OpenServerADODB(false, 3, otra.connectionString(), false, false);
    ASSERT_TRUE(remota.gOpenFlag);
    faults.dropNextExecutions(1);
    remota.EjecutaConsultaSQL(QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'r'"));
    EXPECT_TRUE(remota.gCnn.errors().isEmpty());
    EXPECT_EQ(remota.DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("9"),
                                QStringLiteral("Descripcion"), QStringLiteral("CODIGO"))
                  .toString(),
              QStringLiteral("r"));
    EXPECT_TRUE(db.gCnn.errors().isEmpty());
}

TEST_F(Statements, OtherErrorsStayForTheCaller)
{
    ScriptedDialogs dialogs;
    db.EjecutaConsultaSQL(QStringLiteral("UPDATE NO_EXISTE SET A = 1"));
    ASSERT_FALSE(db.gCnn.errors().isEmpty());
    EXPECT_EQ(db.gCnn.errors().item(0).nativeError, ado::native::NoSuchTable);
    EXPECT_TRUE(dialogs.asked().isEmpty());
}

TEST_F(Statements, CierraRecordsetCancelsAPendingEdit)
{
    ado::Recordset rs;
    db.CierraRecordset(rs);
    EXPECT_EQ(rs.state(), ado::adStateClosed);
    db.gEsAdmin = true;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs, std::nullopt,
                      ado::adOpenDynamic, ado::adLockOptimistic);
    rs.addNew();
    rs.setValue(QStringLiteral("CODIGO"), QStringLiteral("2"));
    db.CierraRecordset(rs);
    EXPECT_EQ(rs.state(), ado::adStateClosed);
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("2"),
                                  QStringLiteral("CODIGO")));
}
