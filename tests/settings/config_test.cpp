#include "utilities/runtime.h"
#include "utilities/textutils.h"
#include "base/vornutil.h"
#include "tests/support/dbdll/dbtest.h"

#include <QDir>

namespace {

class Config : public DbTest
{
protected:
    void setting(const QString &grupo, const QString &clave, const QString &valor,
                 const QString &aux = QString())
    {
        tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux) "
                                "VALUES ('%1', '%2', '%3', %4)")
                     .arg(grupo, clave, valor,
                          aux.isNull() ? QStringLiteral("NULL") : u'\'' + aux + u'\''));
    }
    QVariant stored(const QString &column, const QString &clave)
    {
        return scalar(QStringLiteral("SELECT %1 FROM TA_CONFIGURACION WHERE Clave = '%2'")
                          .arg(column, clave));
    }
};

TEST_F(Config, ARoundTripKeepsKeysTrimmedInCapitalsAndValuesAsWritten)
{
    GrabaDfg(QStringLiteral(" cfondo "), QStringLiteral(" 12 "));
    EXPECT_EQ(stored(QStringLiteral("Clave"), QStringLiteral("CFONDO")).toString(),
              QStringLiteral("CFONDO"));
    EXPECT_EQ(stored(QStringLiteral("Valor"), QStringLiteral("CFONDO")).toString(),
              QStringLiteral("12"));
    EXPECT_EQ(stored(QStringLiteral("Grupo"), QStringLiteral("CFONDO")).toString(),
              QStringLiteral("DATOS"));
    EXPECT_EQ(Cfg(QStringLiteral("CFondo")), QStringLiteral("12"));

    // Written again the way it was first written: the same row, not a second one.
    GrabaDfg(QStringLiteral(" cfondo "), 13);
    EXPECT_EQ(count(QStringLiteral("TA_CONFIGURACION")), 1);
    EXPECT_EQ(Cfg(QStringLiteral(" CFONDO ")), QStringLiteral("13"));

    QString aux = QStringLiteral("sin tocar");
    EXPECT_EQ(Cfg(QStringLiteral("NoExiste"), aux, QStringLiteral("DATOS")),
              QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
    EXPECT_EQ(CfgAux(QStringLiteral("NoExiste")), QStringLiteral(" "));
}

TEST_F(Config, ApostrophesInKeysGroupsAndValuesStayData)
{
    GrabaDfg(QStringLiteral("O'Key"), QStringLiteral("D'Angelo"), QStringLiteral("a'b"), false,
             QStringLiteral("G'1"));
    QString aux;
    EXPECT_EQ(Cfg(QStringLiteral("o'key"), aux, QStringLiteral("G'1")),
              QStringLiteral("D'Angelo"));
    EXPECT_EQ(aux, QStringLiteral("a'b"));
    EXPECT_EQ(CfgAux(QStringLiteral("O'KEY"), QStringLiteral("D'Angelo")), QStringLiteral("a'b"));
    // A value built to end the statement early matches nothing and drops nothing.
    EXPECT_EQ(Cfg(QStringLiteral("x' OR '1' = '1")), QStringLiteral(" "));
    GrabaDfg(QStringLiteral("k'; DELETE FROM TA_CONFIGURACION; --"), QStringLiteral("v"));
    EXPECT_EQ(count(QStringLiteral("TA_CONFIGURACION")), 2);
    EXPECT_TRUE(errorLog().isEmpty());
}

TEST_F(Config, ReadersFollowGroupsAndTheirParticularKeys)
{
    setting(QStringLiteral("OTRO"), QStringLiteral("CLAVE1"), QStringLiteral("v1"),
            QStringLiteral("x1"));
    setting(QStringLiteral("DATOS"), QStringLiteral("VACIA"), QString());
    setting(QStringLiteral("DATOS"), QStringLiteral("[FECHA DESDE]"),
            QStringLiteral("01/01/2024"));
    setting(QStringLiteral("DATOS"), QStringLiteral("LISTA"), QStringLiteral("A"),
            QStringLiteral("1|2|"));
    struct Case
    {
        const char *clave;
        const char *grupo;
        const char *expected;
    };
    const Case cases[] = {
        {"CLAVE1", "datos", "v1"},   // "DATOS" in any letter case means any group
        {"CLAVE1", "OTRO", "v1"},
        {"CLAVE1", "DATOS2", " "},
        {" clave1 ", "DATOS", "v1"},
        {"VACIA", "DATOS", ""},
        {"THEME", "DATOS", "1"},
        {" THEME", "DATOS", " "},
        {"[fecha desde]", "DATOS", "01/01/2024"},
    };
    for (const Case &c : cases) {
        QString aux;
        EXPECT_EQ(Cfg(QString::fromUtf8(c.clave), aux, QString::fromUtf8(c.grupo)),
                  QString::fromUtf8(c.expected))
            << c.clave << " / " << c.grupo;
    }
    EXPECT_EQ(CfgAux(QStringLiteral("LISTA")), QStringLiteral("1|2|"));
    EXPECT_EQ(CfgAux(QStringLiteral("LISTA"), QStringLiteral("B")), QStringLiteral(" "));
}

TEST_F(Config, CfgNamesTheDefaultTableAndAClosedDatabaseGivesNothing)
{
    setting(QStringLiteral("DATOS"), QStringLiteral("K"), QStringLiteral("v"));
    gTablaConfiguracion = QStringLiteral("   ");
    EXPECT_EQ(Cfg(QStringLiteral("K")), QStringLiteral("v"));
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));

    db.gOpenFlag = false;
    EXPECT_EQ(Cfg(QStringLiteral("K")), QString());
}

TEST_F(Config, WritersKeepOrTrimTheAuxiliaryValueAndDelete)
{
    GrabaDfg(QStringLiteral("K"), QStringLiteral(" 12 "), QStringLiteral("lista"), false,
             QStringLiteral("DATOS"), false);
    EXPECT_EQ(stored(QStringLiteral("Valor"), QStringLiteral("K")).toString(),
              QStringLiteral(" 12 "));
    GrabaDfg(QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_EQ(stored(QStringLiteral("ValorAux"), QStringLiteral("K")).toString(),
              QStringLiteral("lista"));
    GrabaDfg(QStringLiteral("K"), QStringLiteral("v"), QStringLiteral(" a "), true);
    EXPECT_EQ(stored(QStringLiteral("ValorAux"), QStringLiteral("K")).toString(),
              QStringLiteral("a"));
    EXPECT_TRUE(TextoABool(gUtil().TextoDeCampo(
                               stored(QStringLiteral("PoliticaNegocio"), QStringLiteral("K"))),
                           false));

    GrabaDfg(QStringLiteral("OTRA"), QStringLiteral("x"), QString(), false,
             QStringLiteral("DATOS"), true, true);
    EXPECT_EQ(count(QStringLiteral("TA_CONFIGURACION")), 1);
    GrabaDfg(QStringLiteral("k"), QString(), QString(), false, QStringLiteral("DATOS"), true,
             true);
    EXPECT_EQ(count(QStringLiteral("TA_CONFIGURACION")), 0);
}

TEST_F(Config, AWriteThatFailsIsLoggedWithoutADialog)
{
    tdb.exec(QStringLiteral("CREATE TRIGGER no_insert BEFORE INSERT ON TA_CONFIGURACION "
                            "BEGIN SELECT RAISE(ABORT, 'solo lectura'); END;"));
    ScriptedDialogs dialogs;   // any question fails the test
    GrabaDfg(QStringLiteral("CFONDO"), QStringLiteral("12"));
    EXPECT_EQ(count(QStringLiteral("TA_CONFIGURACION")), 0);
    const QByteArray log = errorLog();
    EXPECT_TRUE(log.contains(" Rutina: - GrabaDfg Mensaje Ha ocurrido el Siguiente Error ("))
        << log.constData();
    EXPECT_EQ(log.count("\r\n"), 1);
}

TEST_F(Config, TheStatisticsStoreIsTheStatisticsDatabasesOwn)
{
    DB_Dll &kq = gDB_DllEstadisticas();
    const QString file = tdb.addSibling(QStringLiteral("KQ_ESTADISTICAS"));
    kq.OpenServerADODB(false, 3,
                       QStringLiteral("Provider=SQLOLEDB;Server=sqlite;Database=%1;").arg(file),
                       false, false);
    ASSERT_TRUE(kq.gOpenFlag);
    GrabaCfgKQ(QStringLiteral(" timeout "), 30, QStringLiteral(" a "), false,
               QStringLiteral("BaseDeDatos"), false);
    QString aux;
    EXPECT_EQ(CfgKQ(QStringLiteral("TimeOut"), aux), QStringLiteral("30"));
    EXPECT_EQ(aux, QStringLiteral("a"));
    EXPECT_EQ(Cfg(QStringLiteral("TimeOut")), QStringLiteral(" "));   // not the main store

    // The main object closed: Cfg asks nothing, the statistics store still answers.
    db.gOpenFlag = false;
    EXPECT_EQ(Cfg(QStringLiteral("TimeOut")), QString());
    EXPECT_EQ(CfgKQ(QStringLiteral("TIMEOUT")), QStringLiteral("30"));
    resetDbObject(kq);
}

TEST_F(Config, AReadThatFailsIsReportedAndGivesNothing)
{
    ScriptedDialogs dialogs;
    // The table cannot be opened: the database object's dialog, then the reader's own.
    dialogs.answer(ui::AnswerIgnore).answer(ui::AnswerRetry);
    gTablaConfiguracion = QStringLiteral("NO_EXISTE");
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QString());
    ASSERT_EQ(dialogs.asked().size(), 2);
    EXPECT_TRUE(dialogs.asked()[1].title.contains(QLatin1String(" - Cfg Aviso al operador!!!")))
        << qPrintable(dialogs.asked()[1].title);
}

TEST_F(Config, MinutosAHorasAndTheMailFooterReadTheStore)
{
    GrabaDfg(QStringLiteral("SeparadorHora"), QStringLiteral("."));
    const QList<std::pair<double, QString>> cases = {
        {135, QStringLiteral("2.25")}, {90, QStringLiteral("1.50")}, {15, QStringLiteral(".25")}};
    for (const auto &[minutes, expected] : cases) {
        qint32 hours = -1;
        qint32 rest = -1;
        EXPECT_EQ(MinutosAHoras(minutes, hours, rest), expected);
        EXPECT_EQ(hours, -1);
        EXPECT_EQ(rest, -1);
    }
    qint32 hours = 0;
    qint32 rest = 0;
    EXPECT_EQ(MinutosAHoras(135, hours, rest, true), QStringLiteral("02:15"));

    QString ruta = QStringLiteral("antes");
    GeneraArchivoPie(ruta);
    EXPECT_EQ(QFileInfo(ruta), QFileInfo(QDir(tempDir.path()).filePath("PiePag.htm")));
    QFile footer(ruta);
    ASSERT_TRUE(footer.open(QIODevice::ReadOnly));
    EXPECT_EQ(footer.readAll(), QByteArray("<HTML>\r\n<HEAD>\r\n</HEAD>\r\n<BODY>\r\n<BR>\r\n"
                                           "<B> </B><BR>\r\n<BR>\r\n<BR>\r\n</BODY>\r\n"
                                           "</HTML>\r\n"));
}

} // namespace
