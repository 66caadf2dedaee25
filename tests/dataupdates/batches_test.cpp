#include "dataupdates/batches.h"
#include "base/blanks.h"
#include "utilities/runtime.h"
#include "dataupdates/sqlbuilders.h"
#include "tests/support/dbdll/dbtest.h"

namespace {

class Batches : public DbTest
{
protected:
    Batches()
    {
        tdb.exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) "
                                "VALUES ('2', 'dos');"));
        sesion().usuario = QStringLiteral("ANA");
    }
    ~Batches() override { sesion().usuario.clear(); }

    // Two inserts and an update; with `fault` the second insert repeats an existing key.
    static QStringList statements(bool fault)
    {
        return {QString(),
                QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('1', 'uno')"),
                QString(),
                QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('%1', 'x')")
                    .arg(fault ? QStringLiteral("2") : QStringLiteral("3")),
                QStringLiteral("   "),
                QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'DOS' WHERE CODIGO = '2'")};
    }
    static QString batchOf(const QStringList &list)
    {
        return QStringLiteral("BEGIN TRANSACTION \r\r\r") + list[1] + u'\r' + list[3] + u'\r'
            + list[5] + u'\r';
    }

    struct Outcome
    {
        bool fallo = false;
        qint32 nativo = -1;
        QString lote;
        QString texto;
    };
    Outcome run(const QStringList &list, bool duplicado, bool mostrar)
    {
        Outcome o;
        GActualizarDatoScript(list, o.fallo, o.nativo, duplicado, false, o.lote, o.texto,
                              mostrar);
        return o;
    }
    QStringList sentAfter(int before) const { return faults.executed().mid(before); }
};

TEST_F(Batches, AFailingStatementRollsTheWholeBatchBackAndLeavesOneErrorRow)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk);
    const QStringList list = statements(true);
    const int before = faults.executions();
    const Outcome o = run(list, false, true);

    EXPECT_TRUE(o.fallo);
    EXPECT_EQ(o.nativo, ado::native::DuplicateKey);
    EXPECT_EQ(o.lote, batchOf(list));
    EXPECT_EQ(sentAfter(before).mid(0, 2), QStringList({batchOf(list), "ROLLBACK TRANSACTION"}));
    EXPECT_FALSE(sentAfter(before).contains(QStringLiteral("COMMIT TRANSACTION")));
    EXPECT_EQ(count(QStringLiteral("MA_CUENTAS"), QStringLiteral("CODIGO = '1'")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM MA_CUENTAS WHERE CODIGO = '2'")),
              QVariant(QStringLiteral("dos")));
    EXPECT_TRUE(o.texto.startsWith(QLatin1String("2627 : "))) << qPrintable(o.texto);
    EXPECT_TRUE(o.texto.endsWith(QLatin1String("\r\n")));
    EXPECT_EQ(o.texto.count(QLatin1String("\r\n")), 1);

    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].text, o.texto);
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(dialogs.asked()[0].icon(), int(ui::Critical));

    ASSERT_EQ(count(QStringLiteral("AUX_ERR")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT sql FROM AUX_ERR")), QVariant(batchOf(list)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Error FROM AUX_ERR")).toInt(), 2627);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Proceso FROM AUX_ERR")), QVariant(exeName()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Usuario FROM AUX_ERR")), QVariant("ANA"));
    EXPECT_EQ(trimBlanks(scalar(QStringLiteral("SELECT Descripcion FROM AUX_ERR")).toString()),
              trimBlanks(o.texto));
    EXPECT_TRUE(db.gCnn.errors().isEmpty());
}

TEST_F(Batches, ADuplicateKeyCanGoToTheCallerWithoutAMessage)
{
    ScriptedDialogs dialogs;   // no question expected
    const Outcome o = run(statements(true), true, true);
    EXPECT_TRUE(o.fallo);
    EXPECT_EQ(o.nativo, 2627);
    EXPECT_FALSE(o.texto.isEmpty());
    EXPECT_FALSE(o.texto.contains(QLatin1String("2627 : ")));
    EXPECT_FALSE(o.texto.endsWith(QLatin1String("\r\n")));
    ASSERT_EQ(count(QStringLiteral("AUX_ERR")), 1);
    EXPECT_EQ(trimBlanks(scalar(QStringLiteral("SELECT Descripcion FROM AUX_ERR")).toString()),
              QString());
}

TEST_F(Batches, ABatchWithoutFaultsCommitsOnce)
{
    const QStringList list = statements(false);
    const int before = faults.executions();
    const Outcome o = run(list, false, true);
    EXPECT_FALSE(o.fallo);
    EXPECT_EQ(o.nativo, 0);
    EXPECT_EQ(o.texto, QString());
    EXPECT_EQ(sentAfter(before), QStringList({batchOf(list), "COMMIT TRANSACTION"}));
    EXPECT_EQ(count(QStringLiteral("MA_CUENTAS")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Descripcion FROM MA_CUENTAS WHERE CODIGO = '2'")),
              QVariant(QStringLiteral("DOS")));
    EXPECT_EQ(count(QStringLiteral("AUX_ERR")), 0);
}

TEST_F(Batches, ABlankListSendsNothing)
{
    const int before = faults.executions();
    Outcome o;
    o.fallo = true;
    o.lote = QStringLiteral("lote");
    o.texto = QStringLiteral("texto");
    GActualizarDatoScript({QString(), QStringLiteral("  ")}, o.fallo, o.nativo, false, false,
                          o.lote, o.texto, true);
    EXPECT_FALSE(o.fallo);
    EXPECT_EQ(o.nativo, -1);
    EXPECT_EQ(o.lote, QStringLiteral("lote"));
    EXPECT_EQ(o.texto, QStringLiteral("texto"));
    EXPECT_EQ(faults.executions(), before);
}

TEST_F(Batches, AnExecutionThatFailsOnItsOwnIsNeverCommitted)
{
    // A failure of the execution itself, without a native server number.
    ado::Error clientSide;
    clientSide.number = ado::errc::Fail;
    clientSide.description = QStringLiteral("fallo del cliente");
    faults.failNextExecution(clientSide);
    int before = faults.executions();
    Outcome o = run(statements(false), false, false);
    EXPECT_TRUE(o.fallo);
    EXPECT_EQ(sentAfter(before).value(1), QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_FALSE(sentAfter(before).contains(QStringLiteral("COMMIT TRANSACTION")));
    EXPECT_EQ(count(QStringLiteral("MA_CUENTAS")), 1);
    EXPECT_EQ(count(QStringLiteral("AUX_ERR")), 1);

    // No connection at all: nothing reaches the server and the caller learns of it.
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk);
    db.gCnn.close();
    before = faults.executions();
    o = run(statements(false), false, true);
    EXPECT_TRUE(o.fallo);
    EXPECT_FALSE(o.texto.isEmpty());
    // Only the error row reaches the server, once the object has connected again.
    EXPECT_EQ(sentAfter(before), QStringList({"select  top 1 * from AUX_ERR  with(nolock) "}));
    EXPECT_EQ(count(QStringLiteral("AUX_ERR")), 2);
    EXPECT_EQ(dialogs.asked().size(), 1);
}

TEST_F(Batches, MensajeErrorGrabacionExplainsKnownErrors)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerOk).answer(ui::AnswerOk).answer(ui::AnswerOk).answer(
        ui::AnswerRetry);
    ado::Error conversion;
    conversion.number = 3421;
    EXPECT_EQ(MensajeErrorGrabacion(conversion, QStringLiteral("Fecha")), 0);

    ado::Error server;
    server.number = ado::errc::Fail;
    server.nativeError = 515;
    server.description = QStringLiteral("no admite NULL");
    db.gCnn.errors().append(server);
    EXPECT_EQ(MensajeErrorGrabacion(server, QStringLiteral("Nombre")), 0);
    EXPECT_TRUE(db.gCnn.errors().isEmpty());
    server.nativeError = 2627;
    server.description = QStringLiteral("clave duplicada");
    db.gCnn.errors().append(server);
    EXPECT_EQ(MensajeErrorGrabacion(server, QStringLiteral("Codigo")), 0);

    ado::Error other;
    other.number = 13;
    other.description = QStringLiteral("No coinciden los tipos");
    EXPECT_EQ(MensajeErrorGrabacion(other, QStringLiteral("x")), int(ui::AnswerRetry));

    ASSERT_EQ(dialogs.asked().size(), 4);
    EXPECT_TRUE(dialogs.asked()[0].text.endsWith(QLatin1String("\r\n\r\nEn el campo: Fecha")));
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(
        QLatin1String("Verifique las siguientes opciones: \r\n\r\n1) ")));
    EXPECT_EQ(dialogs.asked()[0].title, QStringLiteral("Error en conversion de datos"));
    EXPECT_EQ(dialogs.asked()[1].text,
              QStringLiteral("Descripcion del Error: 515 - no admite NULL"));
    EXPECT_EQ(dialogs.asked()[1].title,
              QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
    EXPECT_EQ(dialogs.asked()[2].title, QStringLiteral("Clave Duplicada"));
    EXPECT_TRUE(dialogs.asked()[2].text.endsWith(
        QLatin1String("\r\n\r\nLa grabacion se ha cancelado... Cambie el campo principal e "
                      "intente grabar nuevamente")));
    EXPECT_TRUE(dialogs.asked()[3].title.contains(QLatin1String("Actualizar Datos")));
}

TEST_F(Batches, TypedTextsAreConvertedByTheFieldsType)
{
    tdb.exec(QStringLiteral("INSERT INTO MV_ASIENTOS (Id, Cuenta) VALUES (1, 'c');"));
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE Id = 1"), rs,
                      std::nullopt, ado::adOpenDynamic, ado::adLockOptimistic);
    ASSERT_EQ(rs.state(), ado::adStateOpen);
    QString campo = QStringLiteral("[Detalle]");
    AsignaCampoRS(rs, campo, QStringLiteral("  asiento  "));
    EXPECT_EQ(campo, QStringLiteral("Detalle"));
    AsignaCampoRS(rs, QStringLiteral("Cuenta"), QStringLiteral("12"));
    AsignaCampoRS(rs, QStringLiteral("NroAsiento"), QStringLiteral("7"));
    AsignaCampoRS(rs, QStringLiteral("Debe"), QStringLiteral("1.234,5"));
    AsignaCampoRS(rs, QStringLiteral("Fecha"), QStringLiteral("31/02/2024"));
    rs.update();
    db.CierraRecordset(rs);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Detalle FROM MV_ASIENTOS")), QVariant("asiento"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cuenta FROM MV_ASIENTOS")).toString(),
              QStringLiteral("             12"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NroAsiento FROM MV_ASIENTOS")).toInt(), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Debe FROM MV_ASIENTOS")).toDouble(), 1234.5);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Fecha FROM MV_ASIENTOS")).isNull());

    db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '2'"), rs,
                      std::nullopt, ado::adOpenDynamic, ado::adLockOptimistic);
    AsignaCampoRS(rs, QStringLiteral("Descripcion"), QStringLiteral("   "));
    AsignaCampoRS(rs, QStringLiteral("TITULO"), QStringLiteral("si"));
    AsignaCampoRS(rs, QStringLiteral("CAJAYBANCO"), QString());
    rs.update();
    db.CierraRecordset(rs);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT Descripcion FROM MA_CUENTAS")).isNull());
    EXPECT_TRUE(scalar(QStringLiteral("SELECT TITULO FROM MA_CUENTAS")).toBool());
    EXPECT_FALSE(scalar(QStringLiteral("SELECT CAJAYBANCO FROM MA_CUENTAS")).toBool());
}

TEST_F(Batches, AgregaCampoRSSQLChoosesTheLiteralByTheFieldsType)
{
    ado::Recordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE 1 = 0"), rs);
    AgregaCampoRSSQL(rs, QStringLiteral("[Fecha]"), QStringLiteral("no es fecha"), true);
    AgregaCampoRSSQL(rs, QStringLiteral("Fecha"), QStringLiteral("31/12/2024"), false);
    AgregaCampoRSSQL(rs, QStringLiteral("Cuenta"), QStringLiteral("12"), false);
    AgregaCampoRSSQL(rs, QStringLiteral("Detalle"), QStringLiteral("  "), false);
    AgregaCampoRSSQL(rs, QStringLiteral("Detalle"), QStringLiteral(" O'Hara "), false);
    AgregaCampoRSSQL(rs, QStringLiteral("Debe"), QStringLiteral("1,5"), false);
    db.CierraRecordset(rs);
    db.AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1 = 0"), rs);
    AgregaCampoRSSQL(rs, QStringLiteral("TITULO"), QStringLiteral("NO"), false);
    AgregaCampoRSSQL(rs, QStringLiteral("TITULO"), QStringLiteral("x"), false);
    db.CierraRecordset(rs);

    QStringList literals;
    for (const CampoValor &c : gCamposSQL)
        literals << c.Valor;
    EXPECT_EQ(gCamposSQL[0].Campo, QStringLiteral("Fecha"));
    EXPECT_EQ(literals, QStringList({"Null", "'31/12/2024'", "'             12'", "Null",
                                     "'OHara'", "1.5", "'0'", "'1'"}));
}

} // namespace
