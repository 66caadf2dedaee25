#include "tests/support/dbdll/dbtest.h"

using Schema = DbTest;

TEST_F(Schema, TablesAndColumns)
{
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral(" ta_usuarios ")));
    EXPECT_TRUE(db.ExisteTablaDB(QStringLiteral("SS_MA_CUENTAS")));
    EXPECT_FALSE(db.ExisteTablaDB(QStringLiteral("NO_EXISTE")));
    db.setDBName(tdb.path());
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral(" descripcion")));
    EXPECT_FALSE(db.ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("Extra")));

    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("Extra"), false,
                              QStringLiteral("varchar(10)"), true));
    EXPECT_FALSE(db.ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("Extra")));
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("NO_EXISTE"), QStringLiteral("Extra"), true,
                              QStringLiteral("varchar(10)"), true));
    EXPECT_TRUE(db.VerCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("Extra"), true,
                              QStringLiteral("varchar(10)"), true));
    EXPECT_EQ(lastSql(), QStringLiteral("ALTER TABLE dbo.MA_CUENTAS ADD Extra varchar(10) Null "));
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("Extra")));

    db.AddField(QStringLiteral("MA_CUENTAS"), QStringLiteral("Otra"), QStringLiteral("int"),
                false, 0);
    EXPECT_EQ(lastSql(), QStringLiteral("ALTER TABLE dbo.MA_CUENTAS ADD Otra int Not Null  "
                                        "CONSTRAINT DF_MA_CUENTAS_Otra DEFAULT (0)"));

    db.setProveedor(QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_TRUE(db.ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("NoHay")));
}

TEST_F(Schema, FailuresGoToTheObjectsOwnDialog)
{
    ScriptedDialogs dialogs;
    dialogs.answer(ui::AnswerAbort);
    db.gCnn.close();
    EXPECT_FALSE(db.ExisteTablaDB(QStringLiteral("MA_CUENTAS")));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked().first().title.endsWith(
        QStringLiteral(" - VerificaCampos Aviso al operador!!! - 5 ")));
    EXPECT_TRUE(log().contains(" Rutina: - VerificaCampos Mensaje Ha ocurrido el Siguiente Error "
                               "(3704) "));
    EXPECT_TRUE(log().endsWith(" Respondi\xf3 : Abortar\r\n"));
}

TEST_F(Schema, TratamientoErrores)
{
    ScriptedDialogs dialogs;
    const ado::Error cero{0, QStringLiteral("x"), QStringLiteral("ADO"), QString(), 0};
    EXPECT_EQ(db.TratamientoErrores(cero), 0);
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_TRUE(log().isEmpty());

    dialogs.answer(ui::AnswerOk);
    const ado::Error error{3021, QStringLiteral(" Sin fila "), QStringLiteral("ADO"), QString(),
                           0};
    EXPECT_EQ(db.TratamientoErrores(error, 0), ui::AnswerOk);
    EXPECT_EQ(dialogs.asked().first().title, QStringLiteral("ADO Aviso al operador!!! - 5 "));
    EXPECT_TRUE(log().endsWith(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (3021) Sin fila"
                               " Respondi\xf3 : \r\n"));

    // Without ArchivoErrores, the log is the program folder's.
    db.setArchivoErrores(QString());
    EXPECT_EQ(db.ArchivoErrores(), QVariant(QString()));
    dialogs.answer(ui::AnswerIgnore);
    EXPECT_EQ(db.TratamientoErrores(error, 18, QStringLiteral("CierraRecordset")),
              ui::AnswerIgnore);
    QFile file(folder.filePath(QStringLiteral("KQERR.LOG")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("Rutina: - CierraRecordset Mensaje Ha ocurrido el "
                                        "Siguiente Error (3021) Sin fila Respondi\xf3 : "
                                        "Ignorar\r\n"));
}
