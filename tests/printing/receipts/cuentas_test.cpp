#include "tests/support/dbdll/dbtest.h"

#include "printing/receipts/cuentaivadf.h"
#include "printing/receipts/cuentamediopago.h"

namespace {

class CuentasTest : public DbTest
{
protected:
    void config(const QString &clave, const QString &valor)
    {
        tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                                "('DATOS', '%1', '%2')")
                     .arg(clave, valor));
    }
};

struct Cuentas
{
    QString iva, ib, ganancias, descuento;
    bool operator==(const Cuentas &) const = default;
};

void PrintTo(const Cuentas &c, std::ostream *os)
{
    *os << '[' << qPrintable(c.iva) << '|' << qPrintable(c.ib) << '|'
        << qPrintable(c.ganancias) << '|' << qPrintable(c.descuento) << ']';
}

Cuentas cuentaIVADF(bool esCobranza)
{
    Cuentas c{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    CuentaIVADF(c.iva, c.ib, c.ganancias, c.descuento, esCobranza);
    return c;
}

} // namespace

TEST_F(CuentasTest, WithholdingAndDiscountAccountsFallBack)
{
    // No row: withholdings empty, the payments' discount setting for both kinds (one blank
    // when it is missing).
    EXPECT_EQ(cuentaIVADF(true), (Cuentas{"", "", "", " "}));
    config(QStringLiteral("CuentaDesCuentosObtenidos"), QStringLiteral("5.1.2"));
    EXPECT_EQ(cuentaIVADF(true), (Cuentas{"", "", "", "5.1.2"}));

    tdb.exec(QStringLiteral(
        "INSERT INTO TA_CUENTASIVA (CFI_RETPERC, CFI_RETIGAN, CFI_RETIBTOS, CB_RETIVA, CB_RETGAN,"
        " CB_RETIB, CB_DESCUENTO, PG_RETIVA, PG_RETGAN, PG_RETIB, PG_DESCUENTO) VALUES "
        "(' 2.1.1 ', '2.1.2', '2.1.3', '   ', 'CB-GAN', NULL, NULL, 'PG-IVA', ' PG-GAN ', '',"
        " '  ')"));
    // A collection never reads the PG_ columns, a payment never the CB_ ones; blank columns
    // take the shared CFI_ column, trimmed.
    EXPECT_EQ(cuentaIVADF(true), (Cuentas{"2.1.1", "2.1.3", "CB-GAN", " "}));
    EXPECT_EQ(cuentaIVADF(false), (Cuentas{"PG-IVA", "2.1.3", "PG-GAN", "5.1.2"}));
    config(QStringLiteral("CuentaDesCuentosOtorgados"), QStringLiteral("5.1.1"));
    EXPECT_EQ(cuentaIVADF(true).descuento, QStringLiteral("5.1.1"));
    tdb.exec(QStringLiteral("UPDATE TA_CUENTASIVA SET CB_DESCUENTO = ' 5.9 '"));
    EXPECT_EQ(cuentaIVADF(true).descuento, QStringLiteral("5.9"));
}

TEST_F(CuentasTest, WithholdingCodes)
{
    tdb.exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Descripcion, MEDIODEPAGO) VALUES "
                            "('R1', 'Ret. IVA', 'ri'), ('R2', 'Ret. Ganancias', 'RG'),"
                            "('O''1', 'Otras', 'RO')"));
    EXPECT_EQ(CuentaRetencionRI(QStringLiteral("R1")), QStringLiteral("R1"));
    EXPECT_EQ(CuentaRetencionRI(QStringLiteral("r1 ")), QStringLiteral("r1 "));
    EXPECT_EQ(CuentaRetencionRG(QStringLiteral("R1")), QString());
    EXPECT_EQ(CuentaRetencionRG(QStringLiteral("R2")), QStringLiteral("R2"));
    EXPECT_EQ(CuentaRetencionRO(QStringLiteral("O'1")), QStringLiteral("O'1"));
    EXPECT_EQ(CuentaRetencionRB(QStringLiteral("NADA")), QString());
    const int antes = faults.executions();
    EXPECT_EQ(CuentaRetencionRB(QString()), QString());
    EXPECT_EQ(faults.executions(), antes);
}

TEST_F(CuentasTest, MeansOfPaymentLayouts)
{
    tdb.exec(QStringLiteral(
        "INSERT INTO MA_CUENTAS (CODIGO, Descripcion, MEDIODEPAGO, TIPOVISTA, CodigoOpcional) "
        "VALUES ('C1', ' Caja ', 'ef ', NULL, NULL), ('R2', 'Ret. Ganancias', 'RG', NULL, NULL),"
        "('V1', 'Valores', 'CH', 'XX', NULL), ('B1', 'Banco', 'CH', 'BC', NULL),"
        "('D1', 'Debito', 'DB', NULL, 'OPT-D'), ('K1', 'Tarjeta', 'TJ', NULL, NULL),"
        "('DC1', 'Doc', 'DC ', NULL, 'OPT-DC'), ('A1', 'Por opcional', 'EF', NULL, 'X1'),"
        "('X1', 'Por codigo', 'CH', NULL, NULL)"));
    enum Forma { A_EF, A_CH, A_TJ, B_BC, B_DC, B_DB };
    struct Caso
    {
        Forma forma;
        const char *opcional;
        const char *cuenta;
        bool resultado;
        const char *descripcion;
        const char *cuentaDespues;
    };
    const Caso casos[] = {
        {A_EF, "", "C1", true, "Caja", "C1"},
        {A_EF, "", "R2", true, "Ret. Ganancias", "R2"},      // withholdings count as cash
        {A_EF, "", "V1", false, "Valores", "V1"},
        {A_EF, "", "", false, "", ""},                        // description emptied
        {A_EF, "X1", "", true, "Por opcional", ""},           // optional code first
        {A_CH, "", "V1", true, "Valores", "V1"},
        {A_CH, "", "NADA", false, "previa", "NADA"},          // description untouched
        {A_TJ, "", "K1", true, "Tarjeta", "K1"},
        {B_BC, "", " B1 ", true, "Banco", "B1"},
        {B_BC, "", "V1", false, "Valores", "V1"},             // "CH" but not a bank
        {B_DB, "OPT-D", "otra", true, "Debito", "D1"},        // optional code wins
        {B_DB, "", "", false, "previa", ""},
        {B_DC, "OPT-DC", "", false, "Doc", "DC1"},            // untrimmed by optional code
        {B_DC, "", "DC1", true, "Doc", "DC1"},
        {B_DC, "", "", false, "previa", ""},
    };
    for (const Caso &c : casos) {
        QString descripcion = QStringLiteral("previa");
        QString cuenta = QString::fromUtf8(c.cuenta);
        const QString opcional = QString::fromUtf8(c.opcional);
        bool r = false;
        switch (c.forma) {
        case A_EF: r = CuentaMedioPagoEF(opcional, descripcion, cuenta); break;
        case A_CH: r = CuentaMedioPagoCH(opcional, descripcion, cuenta); break;
        case A_TJ: r = CuentaMedioPagoTJ(opcional, descripcion, cuenta); break;
        case B_BC: r = CuentaMedioPagoBC(opcional, cuenta, QString(), descripcion); break;
        case B_DC: r = CuentaMedioPagoDC(opcional, cuenta, QString(), descripcion); break;
        case B_DB: r = CuentaMedioPagoDB(opcional, cuenta, QString(), descripcion); break;
        }
        const QString caso = QString::number(c.forma) + u' ' + opcional + u'/' + c.cuenta;
        EXPECT_EQ(r, c.resultado) << qPrintable(caso);
        EXPECT_EQ(descripcion, QString::fromUtf8(c.descripcion)) << qPrintable(caso);
        EXPECT_EQ(cuenta, QString::fromUtf8(c.cuentaDespues)) << qPrintable(caso);
    }
}
