// Which vouchers a run prints (range, list of numbers, list of ids, "todo"), what it refuses,
// the linked order's supplies of a delivery note, the section title block, and how a walk over
// a selection ends.
#include "printdatafixture.h"

#include "platform/ado/exception.h"
#include "printing/voucherdata/porcadafila.h"

namespace {

class SelectionTest : public PrintDataTest
{
protected:
    void SetUp() override
    {
        const char *vouchers[][3] = {
            {"RM", "000100000010R", "0"}, {"RM", "000100000011R", "0"},
            {"RM", "000100000012R", "0"}, {"FC", "000100000050A", "0"},
        };
        for (const auto &v : vouchers)
            tdb.exec(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento,"
                                    " Fecha, Moneda, Importe) VALUES ('%1', '%2', %3,"
                                    " '2024-12-10 00:00:00', '1', 10)")
                         .arg(QString::fromUtf8(v[0]), QString::fromUtf8(v[1]),
                              QString::fromUtf8(v[2])));
    }

    QStringList printed()
    {
        QStringList out;
        for (const auto &r : rows(QStringLiteral("Tipo = ''")))
            out.append(r["TC"].toString() + u':' + r["IDCOMPROBANTE"].toString());
        return out;
    }

    int run(QString &tc, const QString &desde, const QString &hasta, const QString &ids,
            const QString &numeros)
    {
        return GeneraAuxiliarComprobantes(tc, desde.left(4), desde.mid(4, 8), desde.mid(12),
                                          QStringLiteral("0"), 3, hasta.left(4), hasta.mid(4, 8),
                                          hasta.mid(12), QString(), ids, numeros, QString());
    }
};

TEST_F(SelectionTest, Modes)
{
    struct Caso
    {
        const char *tc;
        const char *desde;
        const char *hasta;
        const char *ids;
        const char *numeros;
        QStringList esperado;
        const char *tipoFinal;
    };
    const Caso casos[] = {
        {"RM", "000100000011R", "", "", "", {"RM:000100000011R"}, "RM"},
        {"RM", "000100000010R", "000100000011R", "", "",
         {"RM:000100000010R", "RM:000100000011R"}, "RM"},
        {"RM", "", "", "", "",
         {"RM:000100000010R", "RM:000100000011R", "RM:000100000012R"}, "RM"},
        {"RM", "", "", "1,2", "'000100000012R', '000100000010R'",
         {"RM:000100000010R", "RM:000100000012R"}, "RM"},
        {"RM", "", "", " 2 , 3 ", "", {"RM:000100000011R", "RM:000100000012R"}, "RM"},
        {"RM", "", "", "2,4", "", {"RM:000100000011R"}, "RM"},
        {"Todo", "", "", "4,1", "", {"RM:000100000010R", "FC:000100000050A"}, "RM"},
        {"todo", "", "", "4", "", {"FC:000100000050A"}, "FC"},
    };
    for (const Caso &c : casos) {
        QString tc = QString::fromUtf8(c.tc);
        EXPECT_EQ(run(tc, QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta),
                      QString::fromUtf8(c.ids), QString::fromUtf8(c.numeros)),
                  0);
        EXPECT_EQ(printed(), c.esperado) << c.tc << " " << c.ids << c.desde;
        EXPECT_EQ(tc, QString::fromUtf8(c.tipoFinal));
    }
}

// Nothing of the arguments reaches SQL as text: an id that is no number is refused, and a
// voucher number is only ever a value.
TEST_F(SelectionTest, ListsAreValuesNeverStatementText)
{
    tdb.exec(QStringLiteral(
        "INSERT INTO Aux_MV_Cpte (Usuario, TC) VALUES ('Caja01|vendedor', 'X')"));
    QString tc = QStringLiteral("RM");
    const int executions = faults.executions();
    EXPECT_EQ(run(tc, QString(), QString(), QStringLiteral("1) OR (1=1"), QString()), -1);
    EXPECT_EQ(faults.executions(), executions);
    EXPECT_EQ(count(QStringLiteral("Aux_MV_Cpte")), 1);
    EXPECT_TRUE(errorLog().contains("1) OR (1=1"));

    tc = QStringLiteral("RM");
    EXPECT_EQ(run(tc, QString(), QString(), QStringLiteral("1"),
                  QStringLiteral("'x') OR ('1'='1")),
              0);
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_EQ(count(QStringLiteral("Aux_MV_Cpte")), 0);
}

TEST_F(SelectionTest, DeliveryNoteListsPendingSuppliesOfItsOrder)
{
    tdb.exec(QStringLiteral("UPDATE V_MV_CPTE SET ComprobanteOrigen = '000100000077P',"
                            " TcOrigen = 'NP' WHERE IdComprobante = '000100000010R'"));
    tdb.exec(QStringLiteral(
        "INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion,"
        " IdUnidad, Cantidad, Importe, Total, Importe_S_IVA, Nro_Lote, ControladoPor) VALUES"
        " ('RM', '000100000010R', 0, 'B1', 'Propio', 'UN', 1, 5, 5, 5, NULL, NULL),"
        " ('NP', '000100000077P', 0, 'P1', 'Pintura ''roja''', 'LT', 2.5, 10, 25, 10, 'L|9',"
        "  1.50),"
        " ('NP', '000100000077P', 0, 'P2', 'Rodillo', 'UN', 1, 3, 3, 3, NULL, NULL),"
        " ('NP', '000100000077P', 0, 'P1', 'Pintura', 'LT', 1, 10, 10, 10, NULL, NULL)"));
    tdb.exec(QStringLiteral("INSERT INTO VT_V_MV_Insumos_NPPendiente VALUES"
                            " ('NP', '000100000077P', 'P1')"));
    setting(QStringLiteral("RETAIL"), QStringLiteral("si"));

    EXPECT_EQ(printOne(QStringLiteral("rm"), QStringLiteral("000100000010R")), 0);
    const auto rs = rows();
    EXPECT_EQ(kinds(rs), (QStringList{"", "3", "M", "3", "IN", "3", "M", "3", "IN", "IN"}));
    EXPECT_EQ(rs[6]["SECCION"].toString(),
              QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparación)"));
    EXPECT_EQ(rs[8]["COLUMNA1"].toString(), QStringLiteral("P1"));
    EXPECT_EQ(rs[8]["IDARTICULO"].toString(), QStringLiteral("P1"));
    EXPECT_EQ(rs[8]["COLUMNA2"].toString(), QStringLiteral("Pintura roja"));
    EXPECT_EQ(rs[8]["COLUMNA4"].toString(), QStringLiteral("0"));
    EXPECT_EQ(rs[8]["COLUMNA6"].toString(), QStringLiteral("25,00"));
    EXPECT_EQ(rs[8]["COLUMNA8"].toString(), QStringLiteral("L9"));
    EXPECT_EQ(rs[8]["COLUMNA12"].toString(), QStringLiteral("1,5"));
    EXPECT_DOUBLE_EQ(rs[8]["CANTIDAD_ORIGEN"].toDouble(), 2.5);
    EXPECT_EQ(rs[9]["COLUMNA2"].toString(), QStringLiteral("Pintura"));

    // Without RETAIL the order is not read.
    tdb.exec(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = 'NO' WHERE Clave = 'RETAIL'"));
    EXPECT_EQ(printOne(QStringLiteral("RM"), QStringLiteral("000100000010R")), 0);
    EXPECT_EQ(kinds(rows()).count(QStringLiteral("IN")), 1);
}

TEST_F(SelectionTest, TitleBlockRowsByLineCount)
{
    tdb.exec(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IdComprobante, IdComplemento,"
                            " Tipo_Obs, Observacion, Importe, Importe_S_IVA) VALUES"
                            " ('FC', '000100000050A', 0, 'OC', 'Nota', 1, 1)"));
    const std::pair<int, QStringList> casos[] = {
        {-2, {"3"}}, {-1, {"M"}}, {0, {"M"}}, {1, {"M"}}, {2, {"3", "M"}},
        {3, {"3", "M", "3"}}, {4, {"3", "3", "M", "3"}},
    };
    for (const auto &[lineas, bloque] : casos) {
        EXPECT_EQ(printOne(QStringLiteral("FC"), QStringLiteral("000100000050A"), qint16(lineas)),
                  0);
        EXPECT_EQ(kinds(rows()), QStringList{""} + bloque + QStringList{"OC"}) << lineas;
    }
}

// The walk every loop of the run uses: a failed row is passed over, but once the selection
// cannot be read (closed under it) the walk ends instead of reading the same row for ever.
TEST_F(SelectionTest, ReadFailureEndsTheWalk)
{
    struct Caso
    {
        const char *que;
        bool cierra;            // the failing row closes the selection; otherwise it throws
        QStringList visitadas;
        int fallas;
    };
    const Caso casos[] = {
        {"row fails", false,
         {"000100000010R", "000100000011R", "000100000012R", "000100000050A"}, 1},
        {"selection closed", true, {"000100000010R", "000100000011R"}, 1},
    };
    for (const Caso &c : casos) {
        ado::Recordset rs;
        rs.open(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE ORDER BY IdComprobante"),
                tdb.connection());
        int pasos = 0;
        int fallas = 0;
        const PasoDeFila paso = [&](const std::function<void()> &p) {
            if (++pasos > 50) {
                ADD_FAILURE() << c.que << ": the walk does not end";
                return false;
            }
            try {
                p();
                return true;
            } catch (const ado::Exception &) {
                ++fallas;
                return false;
            }
        };
        QStringList visitadas;
        porCadaFila(rs, paso, [&](ado::Recordset &fila) {
            visitadas << fila.field(0).value().toString();
            if (visitadas.size() != 2)
                return;
            if (c.cierra)
                fila.close();
            else
                throw ado::Exception(5, QStringLiteral("falla"));
        });
        EXPECT_EQ(visitadas, c.visitadas) << c.que;
        EXPECT_EQ(fallas, c.fallas) << c.que;
    }
}

} // namespace
