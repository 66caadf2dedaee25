// Work orders: task rows with their rich-text descriptions, the hours setting, and a run for
// one task that prints its diary.
#include "printdatafixture.h"

namespace {

class TasksTest : public PrintDataTest
{
protected:
    void addVoucher(const QString &tc, const QString &numero)
    {
        tdb.exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha,"
                                " Moneda, Importe) VALUES ('%1', '%2', 0, '2024-12-10 00:00:00',"
                                " '1', 3000)")
                     .arg(tc, numero));
    }
    void addTask(const QString &tc, const QString &numero, const QString &idTarea,
                 const QString &horas, const QString &valor, const QString &adicional)
    {
        tdb.exec(QStringLiteral("INSERT INTO V_MV_CPTETAREAS (TC, IdComprobante, IdComplemento,"
                                " IDTAREA, Descripcion, Horas, ValorHora, Total, valorHora_S_Iva,"
                                " descripcionadicional) VALUES ('%1', '%2', 0, '%3', ' Tarea %3 ',"
                                " %4, %5, %5, %5, %6)")
                     .arg(tc, numero, idTarea, horas, valor, adicional));
    }
};

TEST_F(TasksTest, WorkOrderTasksWithRichTextAndHiddenHours)
{
    const QString numero = QStringLiteral("000200000007X");
    addVoucher(QStringLiteral("OT"), numero);
    addTask(QStringLiteral("OT"), numero, QStringLiteral("T1"), QStringLiteral("90"),
            QStringLiteral("1000"), QStringLiteral("'{\\rtf1\\ansi Canci\\f3n r\\e1pida}'"));
    addTask(QStringLiteral("OT"), numero, QStringLiteral("T2"), QStringLiteral("30"),
            QStringLiteral("500"), QStringLiteral("'texto plano'"));
    addTask(QStringLiteral("OT"), numero, QStringLiteral("T3"), QStringLiteral("15"),
            QStringLiteral("1"), QStringLiteral("'  {\\rtf1\\fbidis x}'"));
    setting(QStringLiteral("NoMostrarImportesEnOT"), QStringLiteral("si"));

    EXPECT_EQ(printOne(QStringLiteral("OT"), numero), 0);
    const auto rs = rows();
    EXPECT_EQ(kinds(rs), (QStringList{"", "3", "M", "3", "TA", "TA", "TA", "TA", "TA"}));
    EXPECT_EQ(rs[2]["SECCION"].toString(), QStringLiteral("Detalles de Tareas a Realizar"));
    EXPECT_EQ(rs[4]["COLUMNA1"].toString(), QStringLiteral("T1"));
    EXPECT_EQ(rs[4]["COLUMNA2"].toString(), QStringLiteral("Tarea T1"));
    EXPECT_EQ(rs[4]["COLUMNA4"].toString(), QStringLiteral("      "));
    EXPECT_EQ(rs[4]["COLUMNA5"].toString(), QStringLiteral("1000,00"));
    EXPECT_EQ(rs[5]["COLUMNA2"].toString(), QStringLiteral("{\\rtf1\\ansi Canción rápida}"));
    EXPECT_EQ(rs[5]["COLUMNA3"].toString(), QString());
    EXPECT_EQ(rs[5]["COLUMNA7"].toString(), QStringLiteral("0"));
    EXPECT_EQ(rs[6]["COLUMNA1"].toString(), QStringLiteral("T2"));
    EXPECT_EQ(rs[7]["COLUMNA1"].toString(), QStringLiteral("T3"));
    EXPECT_EQ(rs[8]["COLUMNA2"].toString(), QStringLiteral("  {\\rtf1\\fbidis x}"));
    for (const auto &r : rs)
        EXPECT_EQ(r["IMPORTEENLETRAS"].toString(), QStringLiteral(" tres mil Pesos con 00/100"));
}

// Empty hours and amounts read as 0, so no task or diary row is lost; a run for one task
// without a line of its own prints that task's diary.
TEST_F(TasksTest, RunForOneTaskAndEmptyCounts)
{
    const QString numero = QStringLiteral("000200000008X");
    addVoucher(QStringLiteral("PR"), numero);
    addTask(QStringLiteral("PR"), numero, QStringLiteral("T1"), QStringLiteral("NULL"),
            QStringLiteral("NULL"), QStringLiteral("NULL"));
    addTask(QStringLiteral("PR"), numero, QStringLiteral("T2"), QStringLiteral("75"),
            QStringLiteral("10"), QStringLiteral("NULL"));
    tdb.exec(QStringLiteral("INSERT INTO V_MV_DIARIOS (TC, IdComprobante, IdComplemento, IDTAREA,"
                            " Descripcion, Observaciones, Minutos) VALUES"
                            " ('PR', '000200000008X', 0, 'T9', ' Visita ', 'Cliente dijo: ''ok''',"
                            "  NULL),"
                            " ('PR', '000200000008X', 0, 'T9', 'Cierre', '  ', 45),"
                            " ('PR', '000200000008X', 0, 'T1', 'Otra tarea', 'x', 5)"));

    EXPECT_EQ(printOne(QStringLiteral("PR"), numero, 3, QStringLiteral("T1")), 0);
    auto rs = rows();
    EXPECT_EQ(kinds(rs), (QStringList{"3", "M", "3", "TA"}));
    EXPECT_EQ(rs[3]["COLUMNA4"].toString(), QStringLiteral("00:00"));
    EXPECT_EQ(rs[3]["COLUMNA5"].toString(), QStringLiteral("0,00"));
    EXPECT_TRUE(rs[3]["ENCABEZADO"].isNull());
    EXPECT_EQ(rs[3]["IMPORTEENLETRAS"].toString(), QStringLiteral(" tres mil Pesos con 00/100"));

    EXPECT_EQ(printOne(QStringLiteral("PR"), numero, 3, QStringLiteral("T9")), 0);
    rs = rows();
    EXPECT_EQ(kinds(rs), (QStringList{"3", "M", "3", "TA", "TA"}));
    EXPECT_EQ(rs[1]["SECCION"].toString(), QStringLiteral("Detalles de Tareas a Realizar"));
    EXPECT_EQ(rs[3]["COLUMNA2"].toString(),
              QStringLiteral("{\\rtf1\\ansi Visita\r\n Cliente dijo: 'ok'"));
    EXPECT_EQ(rs[3]["COLUMNA4"].toString(), QStringLiteral("00:00"));
    EXPECT_EQ(rs[4]["COLUMNA2"].toString(), QStringLiteral("Cierre"));
    EXPECT_EQ(rs[4]["COLUMNA4"].toString(), QStringLiteral("00:45"));

    EXPECT_EQ(printOne(QStringLiteral("PR"), numero, 3, QStringLiteral("T4")), 0);
    EXPECT_EQ(kinds(rows()), (QStringList{"3", "M", "3"}));
}

// A task's price and amount say the same thing on every letter: with VAT on B (two hours at
// 100 before VAT and 121 with it), before it on A, M and work orders, and a task kept without
// its net rate prices at the one it has.
TEST_F(TasksTest, PriceAndAmountSayTheSameOnEveryLetter)
{
    const struct
    {
        const char *tc, *numero, *valorHora, *sinIva, *total;
        const char *precio, *importe;
    } casos[] = {
        {"FC", "000100000030B", "121", "100", "200", "121,00", "242,00"},
        {"NC", "000100000031B", "-121", "-100", "-200", "121,00", "242,00"},
        {"FC", "000100000032A", "121", "100", "200", "100,00", "200,00"},
        {"FC", "000100000033M", "121", "100", "200", "100,00", "200,00"},
        {"OT", "000100000034X", "121", "100", "200", "100,00", "200,00"},
        {"OT", "000100000035X", "121", "NULL", "242", "121,00", "242,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.numero);
        const QString tc = QString::fromUtf8(c.tc);
        const QString numero = QString::fromUtf8(c.numero);
        addVoucher(tc, numero);
        tdb.exec(QStringLiteral("INSERT INTO V_MV_CPTETAREAS (TC, IdComprobante, IdComplemento,"
                                " IDTAREA, Descripcion, Horas, ValorHora, Total, valorHora_S_Iva)"
                                " VALUES ('%1', '%2', 0, 'T1', 'Mano de obra', 120, %3, %4, %5)")
                     .arg(tc, numero, QString::fromUtf8(c.valorHora), QString::fromUtf8(c.total),
                          QString::fromUtf8(c.sinIva)));
        ASSERT_EQ(printOne(tc, numero), 0);
        const auto rs = rows();
        ASSERT_EQ(kinds(rs).count(QStringLiteral("TA")), 1);
        const auto &tarea = rs[kinds(rs).indexOf(QStringLiteral("TA"))];
        EXPECT_EQ(tarea["COLUMNA5"].toString(), QString::fromUtf8(c.precio));
        EXPECT_EQ(tarea["COLUMNA6"].toString(), QString::fromUtf8(c.importe));
    }
}

} // namespace
