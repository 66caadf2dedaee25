#include "tests/support/dbdll/dbtest.h"

namespace {

class Lookups : public DbTest
{
protected:
    Lookups()
    {
        tdb.exec(QStringLiteral(
            "INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('  A1  ', 'Cuenta A'), "
            "('O''B', 'Obrien'), ('12', 'doce'), ('N', NULL);"
            "INSERT INTO MV_ASIENTOS (NroAsiento, Fecha, Cuenta, Debe) VALUES "
            "(12, '2024-02-01 00:00:00', '12', 12.5), (0, '2024-03-01 00:00:00', 'N', 0);"));
    }
};

} // namespace

TEST_F(Lookups, ExisteEnTablaBuildsItsKeyByType)
{
    struct Case { QString tabla; QString valor; QString campo; int tipo; QString condicion;
                  bool found; QString sql; };
    const QString cuentas = QStringLiteral("MA_CUENTAS");
    const QString asientos = QStringLiteral("MV_ASIENTOS");
    const QList<Case> cases = {
        {cuentas, QStringLiteral(" A1 "), QStringLiteral("CODIGO"), 8, QString(), true,
         QStringLiteral("SELECT TOP 1  * FROM MA_CUENTAS with(nolock)  WHERE "
                        "LTRIM(RTRIM(CODIGO)) ='A1'")},
        {cuentas, QStringLiteral("O'B"), QStringLiteral("CODIGO"), 8, QString(), true,
         QStringLiteral("SELECT TOP 1  * FROM MA_CUENTAS with(nolock)  WHERE "
                        "LTRIM(RTRIM(CODIGO)) ='O''B'")},
        {cuentas, QStringLiteral("x' OR '1'='1"), QStringLiteral("CODIGO"), 8, QString(), false,
         QStringLiteral("SELECT TOP 1  * FROM MA_CUENTAS with(nolock)  WHERE "
                        "LTRIM(RTRIM(CODIGO)) ='x'' OR ''1''=''1'")},
        {asientos, QStringLiteral("12abc"), QStringLiteral("NroAsiento"), 3, QString(), true,
         QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS with(nolock)  WHERE NroAsiento = 12")},
        {asientos, QStringLiteral("abc"), QStringLiteral("NroAsiento"), 3, QString(), true,
         QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS with(nolock)  WHERE NroAsiento = 0")},
        {asientos, QStringLiteral("12.5"), QStringLiteral("Debe"), 5, QString(), true,
         QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS with(nolock)  WHERE Debe = 12.5")},
        {asientos, QStringLiteral(" 01/02/2024 "), QStringLiteral("Fecha"), 7, QString(), true,
         QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS with(nolock)  WHERE Fecha = "
                        "'01/02/2024' ")},
        {asientos, QStringLiteral("1"), QStringLiteral("NroAsiento"), 131, QString(), false,
         QStringLiteral("SELECT TOP 1 * FROM MV_ASIENTOS with(nolock)  WHERE NroAsiento = 1")},
        {cuentas, QStringLiteral("ignorado"), QStringLiteral("nada"), 3,
         QStringLiteral("Descripcion = 'doce'"), true,
         QStringLiteral("SELECT TOP 1 * FROM MA_CUENTAS with(nolock)  WHERE Descripcion = "
                        "'doce'")},
        {cuentas, QString(), QString(), 8, QStringLiteral("C where C.CODIGO = '12'"), true,
         QStringLiteral("SELECT TOP 1 * FROM MA_CUENTAS with(nolock)  C where C.CODIGO = '12'")},
    };
    db.gEsAdmin = true;
    for (const Case &c : cases) {
        EXPECT_EQ(db.ExisteEnTabla(c.tabla, c.valor, c.campo, nullptr, c.tipo, c.condicion),
                  c.found) << c.sql.toStdString();
        EXPECT_EQ(lastSql(), c.sql);
    }
}

TEST_F(Lookups, TrimmingDependsOnTheMethod)
{
    db.gEsAdmin = true;
    gDB_Dll().gEsAdmin = true;
    EXPECT_TRUE(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("A1"),
                                 QStringLiteral("CODIGO")));
    EXPECT_FALSE(db.ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), QStringLiteral("A1"),
                                    QStringLiteral("CODIGO")));
    EXPECT_EQ(lastSql(), QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock)   WHERE CODIGO "
                                        "='A1'"));
    EXPECT_TRUE(db.ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), QStringLiteral("  A1  "),
                                   QStringLiteral("CODIGO")));
    const QString a = QStringLiteral("  A1");
    EXPECT_EQ(db.DatosTabla(QStringLiteral("MA_CUENTAS"), a, QStringLiteral("Descripcion"),
                            QStringLiteral("CODIGO"), 8, QString(), false).toString(),
              QStringLiteral("Cuenta A"));
    EXPECT_EQ(db.DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("A1"),
                            QStringLiteral("Descripcion"), QStringLiteral("CODIGO"), 8, QString(),
                            false).toString(),
              QString());
}

TEST_F(Lookups, DatosTablaValues)
{
    db.gEsAdmin = true;
    QVariant tipo = QStringLiteral("'");
    const QVariant descripcion = db.DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("12"),
                                               QStringLiteral("Descripcion"),
                                               QStringLiteral("CODIGO"), tipo,
                                               QStringLiteral("TIPOVISTA IS NULL"));
    EXPECT_EQ(descripcion, QVariant(QStringLiteral("doce")));
    EXPECT_EQ(tipo, QVariant(8));
    EXPECT_EQ(lastSql(), QStringLiteral("SELECT TOP 1 * FROM MA_CUENTAS with(nolock)  WHERE "
                                        "LTRIM(RTRIM(CODIGO)) ='12'  AND TIPOVISTA IS NULL"));
    // No row, a Null, a date key.
    EXPECT_EQ(db.DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("zz"),
                            QStringLiteral("Descripcion"), QStringLiteral("CODIGO")),
              QVariant(QString()));
    EXPECT_EQ(db.DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("N"),
                            QStringLiteral("Descripcion"), QStringLiteral("CODIGO")),
              QVariant(QString()));
    EXPECT_EQ(db.DatosTabla(QStringLiteral("MV_ASIENTOS"), QStringLiteral("01/03/2024"),
                            QStringLiteral("Cuenta"), QStringLiteral("Fecha"), 7)
                  .toString(),
              QStringLiteral("N"));
    EXPECT_EQ(db.DatosTabla(QStringLiteral("MV_ASIENTOS"), QStringLiteral("12"),
                            QStringLiteral("Debe"), QStringLiteral("NroAsiento"), 3)
                  .toString(),
              QStringLiteral("12,5"));
}

TEST_F(Lookups, DatosTablaErrors)
{
    db.gEsAdmin = true;
    ScriptedDialogs dialogs;
    EXPECT_EQ(db.DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("12"),
                            QStringLiteral("NoExiste"), QStringLiteral("CODIGO"), 8, QString(),
                            true, true),
              QVariant(QString()));
    EXPECT_TRUE(dialogs.asked().isEmpty());

    dialogs.answer(ui::AnswerAbort);
    const QVariant abortado = db.DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("12"),
                                            QStringLiteral("NoExiste"), QStringLiteral("CODIGO"));
    EXPECT_FALSE(abortado.isValid());
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(dialogs.asked().first().style, int(ui::AbortRetryIgnore) + ui::Critical);
}

// Another database object judges and repairs a failed look-up on its own connection, whatever
// the main connection's error list holds.
TEST_F(Lookups, ASecondObjectJudgesItsOwnConnection)
{
    DB_Dll otro(&db);
    otro.gEsAdmin = true;
    otro.OpenServerADODB(false, 3, tdb.connectionString(), false, false);
    ASSERT_TRUE(otro.gOpenFlag);
    ScriptedDialogs dialogs;
    const int opens = faults.opens();
    faults.dropNextExecutions(1);
    EXPECT_TRUE(otro.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("12"),
                                   QStringLiteral("CODIGO")));
    EXPECT_EQ(faults.opens(), opens + 1);
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_EQ(db.gCnn.state(), ado::adStateOpen);

    // A broken link in the main list does not make the other's ordinary error a lost connection.
    db.gCnn.errors().append(FaultInjection::brokenConnection());
    dialogs.answer(ui::AnswerAbort);
    EXPECT_FALSE(otro.ExisteEnTabla(QStringLiteral("NO_EXISTE"), QStringLiteral("12"),
                                    QStringLiteral("CODIGO")));
    EXPECT_EQ(faults.opens(), opens + 1);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("Aviso al Operador"));
}

TEST_F(Lookups, ExisteEnTablaLeavesTheCallersRecordsetOpen)
{
    db.gEsAdmin = true;
    ado::Recordset rs;
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("zz"),
                                  QStringLiteral("CODIGO"), &rs));
    EXPECT_EQ(rs.state(), ado::adStateOpen);
    EXPECT_TRUE(rs.eof());

    rs.close();
    rs.setCursorType(ado::adOpenDynamic);
    rs.setLockType(ado::adLockOptimistic);
    ASSERT_TRUE(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("12"),
                                 QStringLiteral("CODIGO"), &rs, 8, QString(), false));
    rs.setValue(QStringLiteral("Descripcion"), QStringLiteral("doce bis"));
    rs.update();
    db.CierraRecordset(rs);
    EXPECT_EQ(db.DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("12"),
                            QStringLiteral("Descripcion"), QStringLiteral("CODIGO"))
                  .toString(),
              QStringLiteral("doce bis"));
}

TEST_F(Lookups, ColumnExtremes)
{
    tdb.exec(QStringLiteral("DROP VIEW V_MA_ARTICULOS;"
                            "CREATE TABLE V_MA_ARTICULOS (IDARTICULO VARCHAR(25) COLLATE CI_AS);"
                            "CREATE TABLE VACIA (N INT);"));
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("VACIA"), QStringLiteral("N")), QVariant(0.0));
    EXPECT_EQ(db.BuscaMinimo(QStringLiteral("VACIA"), QStringLiteral("N")), 0.0);
    EXPECT_EQ(db.BuscaUltimoCodigo(QStringLiteral("VACIA"), QStringLiteral("N"), 0, QString()),
              0.0);

    tdb.exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS VALUES ('0999'), ('0500');"));
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("v_ma_articulos"), QStringLiteral("IDARTICULO")),
              QVariant(0.0));
    tdb.exec(QStringLiteral("INSERT INTO V_MA_ARTICULOS VALUES ('  120'), ('   99');"));
    QString condicion;
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("IDARTICULO"), 0,
                             &condicion),
              QVariant(120.0));
    EXPECT_EQ(condicion, QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'"));
    EXPECT_EQ(lastSql(), QStringLiteral("SELECT MAX(IDARTICULO) AS MAYOR FROM V_MA_ARTICULOS "
                                        "WHERE substring(ltrim(idarticulo),1,1)<>'0'"));

    QString blanca = QStringLiteral("   ");
    db.BuscaMaximo(QStringLiteral("MV_ASIENTOS"), QStringLiteral("NroAsiento"), 0, &blanca);
    EXPECT_EQ(lastSql(), QStringLiteral("SELECT MAX(NroAsiento) AS MAYOR FROM MV_ASIENTOS"));
    EXPECT_EQ(db.BuscaMaximo(QStringLiteral("MV_ASIENTOS"), QStringLiteral("Debe")),
              QVariant(12.5));
    EXPECT_EQ(db.BuscaMinimo(QStringLiteral("MV_ASIENTOS"), QStringLiteral("NroAsiento"), 0,
                             QStringLiteral(" NroAsiento > 0 ")),
              12.0);
    EXPECT_EQ(lastSql(), QStringLiteral("SELECT MIN(NroAsiento) AS MENOR FROM MV_ASIENTOS  "
                                        "with(nolock)  WHERE NroAsiento > 0"));
    EXPECT_EQ(db.BuscaUltimoCodigo(QStringLiteral("MV_ASIENTOS"), QStringLiteral("NroAsiento"),
                                   0, QStringLiteral(" NroAsiento < 5")),
              0.0);
    EXPECT_EQ(lastSql(), QStringLiteral("SELECT MAX(NroAsiento) AS MAYOR FROM MV_ASIENTOS WHERE "
                                        " NroAsiento < 5"));
    // A date column read as it is, for type 7.
    EXPECT_TRUE(db.BuscaMaximo(QStringLiteral("MV_ASIENTOS"), QStringLiteral("Fecha"), 7)
                    .canConvert<QDateTime>());
}

TEST_F(Lookups, BrokenConnectionIsRetriedTwiceThenShown)
{
    db.gEsAdmin = true;
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerAbort);
    faults.dropNextExecutions(3);
    const int antes = faults.executions();
    EXPECT_FALSE(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("12"),
                                  QStringLiteral("CODIGO")));
    EXPECT_EQ(faults.executions() - antes, 3);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("Aviso al Operador"));

    // Two drops: the look-up still answers.
    faults.dropNextExecutions(2);
    EXPECT_TRUE(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("12"),
                                 QStringLiteral("CODIGO")));
}

TEST_F(Lookups, ServerThatStaysAwayAsksAndNoEndsTheProgram)
{
    db.gEsAdmin = true;
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerYes).answer(ui::AnswerNo).expectTerminate();
    faults.serverDown();
    EXPECT_THROW(db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("12"),
                                  QStringLiteral("CODIGO")),
                 ui::ProgramEnded);
    ASSERT_EQ(dialogs.asked().size(), 2);
    const QString texto = QStringLiteral(
        "\r\n\r\n\r\nSe perdio la conexion con la base de datos EMPRESA\r\n Servidor SRV01\r\n"
        "\r\nElija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n"
        "\r\n");
    EXPECT_EQ(dialogs.asked().first().text, texto);
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("AVISO AL OPERADOR"));
    EXPECT_EQ(dialogs.asked().first().style, int(ui::YesNo) + ui::Critical);
}
