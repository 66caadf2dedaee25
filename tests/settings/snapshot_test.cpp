#include "utilities/runtime.h"
#include "settings/snapshot.h"
#include "tests/support/dbdll/dbtest.h"

namespace {

constexpr qint32 White = 0xFFFFFF;
constexpr qint32 LightBlue = 230 + 256 * 243 + 65536 * 255;
constexpr qint32 Cyan = 0 + 256 * 255 + 65536 * 255;
constexpr qint32 Cream = 255 + 256 * 252 + 65536 * 229;

class Snapshot : public DbTest
{
protected:
    Snapshot()
    {
        sesion().usuario = QStringLiteral("O'Brien");
        sesion().unidadNegocio.clear();
        gColorFondo = White;
        gColorLetra = 0;
    }
    ~Snapshot() override
    {
        sesion().usuario.clear();
        sesion().unidadNegocio.clear();
    }

    void settings(const QList<std::pair<QString, QString>> &rows)
    {
        for (const auto &[clave, valor] : rows)
            GrabaDfg(clave, valor, QString(), false, QStringLiteral("DATOS"), false);
    }
    QString stored(const QString &clave)
    {
        return scalar(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = '%1'")
                          .arg(clave))
            .toString();
    }
};

TEST_F(Snapshot, AnEmptyStoreGivesEmptyValuesAndAReadableColourPair)
{
    gTablaConfiguracion.clear();
    CargaConfiguracion();
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_FALSE(gMostrarStockenConsultas);
    EXPECT_EQ(gTituloClientes, QString());
    EXPECT_EQ(gTituloProveedores, QString());
    EXPECT_EQ(gCfgArticulo.UnidadMedidaKG, QString());
    EXPECT_EQ(gCantidadDecimales, QStringLiteral(" "));
    EXPECT_FALSE(gMaderera);
    EXPECT_FALSE(gUtilizarFechaDia);
    EXPECT_FALSE(gRazonSocialPorUneg);
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    // Two missing colours read as the same number: the store gets a readable pair.
    EXPECT_EQ(stored(QStringLiteral("CFONDO")), QString::number(LightBlue));
    EXPECT_EQ(stored(QStringLiteral("CLETRA")), QStringLiteral("0"));
    EXPECT_EQ(gColorFondo, LightBlue);
    EXPECT_EQ(gColorLetra, 0);
}

TEST_F(Snapshot, ReadsEachSettingByItsOwnRule)
{
    settings({{QStringLiteral("MostrarStockenConsultas"), QStringLiteral("si")},
              {QStringLiteral("TituloClientes"), QStringLiteral(" Clientes ")},
              {QStringLiteral("TituloProveedores"), QStringLiteral("Proveedores ")},
              {QStringLiteral("EXIGECLAVECONSULTALIKEARTICULOS"), QStringLiteral("SI")},
              {QStringLiteral("CantidadDecimales"), QStringLiteral("3")},
              {QStringLiteral("SS_CONFIDENCIALIDAD"), QStringLiteral("NO")},
              {QStringLiteral("UNIDADDEMEDIDA_KG"), QStringLiteral(" KG ")},
              {QStringLiteral("RazonSocialPorUneg"), QStringLiteral(" SI")},
              {QStringLiteral("MADERERA"), QStringLiteral("S")},
              {QStringLiteral("UTILIZARFECHADIA"), QStringLiteral(" SI")},
              {QStringLiteral("AsignacionAutomaticaDeLoteING"), QStringLiteral("Si")},
              {QStringLiteral("AsignacionAutomaticaDeLoteINGOP"), QStringLiteral("N")},
              {QStringLiteral("CFondo"), QString::number(Cyan)},
              {QStringLiteral("CLetra"), QStringLiteral("0")}});
    tdb.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Sistema, UNegocio) "
                            "VALUES ('O''Brien', 'VORN', '  12')"));
    CargaConfiguracion();
    EXPECT_TRUE(gMostrarStockenConsultas);
    EXPECT_EQ(gTituloClientes, QStringLiteral("Clientes"));
    EXPECT_EQ(gTituloProveedores, QStringLiteral("Proveedores"));
    EXPECT_TRUE(gExigeClaveConsultaLikeArticulos);
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("3"));
    EXPECT_FALSE(gConfidencialidad);
    EXPECT_EQ(gCfgArticulo.UnidadMedidaKG, QStringLiteral("KG"));
    EXPECT_TRUE(gRazonSocialPorUneg);
    EXPECT_TRUE(gMaderera);
    EXPECT_FALSE(gUtilizarFechaDia);
    EXPECT_TRUE(gAsignaLoteING);
    EXPECT_FALSE(gAsignaLoteINGOP);
    EXPECT_EQ(gUNegocio, QStringLiteral("  12"));
    EXPECT_EQ(gColorFondo, LightBlue);
    EXPECT_EQ(gColorLetra, 0);
    EXPECT_EQ(stored(QStringLiteral("CFONDO")), QString::number(Cyan));   // nothing written
}

TEST_F(Snapshot, ColoursAreMadeReadable)
{
    struct Case
    {
        QString fondo;
        QString letra;
        qint32 expectedFondo;
        qint32 expectedLetra;
        QString storedFondo;
        QString storedLetra;
    };
    const QList<Case> cases = {
        // Equal colours: a readable pair is stored and used in this run too.
        {QString::number(White), QString::number(White), LightBlue, 0,
         QString::number(LightBlue), QStringLiteral("0")},
        {QStringLiteral("0"), QStringLiteral("255"), Cream, 255, QStringLiteral("0"),
         QStringLiteral("255")},
        {QStringLiteral("1234"), QStringLiteral("99"), 1234, 99, QStringLiteral("1234"),
         QStringLiteral("99")},
    };
    for (const Case &c : cases) {
        tdb.exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        settings({{QStringLiteral("CFondo"), c.fondo}, {QStringLiteral("CLetra"), c.letra}});
        CargaConfiguracion();
        EXPECT_EQ(gColorFondo, c.expectedFondo) << qPrintable(c.fondo);
        EXPECT_EQ(gColorLetra, c.expectedLetra) << qPrintable(c.fondo);
        EXPECT_EQ(stored(QStringLiteral("CFONDO")), c.storedFondo);
        EXPECT_EQ(stored(QStringLiteral("CLETRA")), c.storedLetra);
    }
}

TEST_F(Snapshot, MaderaAndTheBusinessUnitDefaults)
{
    tdb.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Sistema, UNegocio) "
                            "VALUES ('O''Brien', 'VORN', '')"));
    for (const auto &[valor, expected] :
         QList<std::pair<QString, bool>>{{QStringLiteral("no"), false},
                                         {QStringLiteral(" "), false},
                                         {QStringLiteral("x"), true}}) {
        settings({{QStringLiteral("MADERERA"), valor}});
        CargaConfiguracion();
        EXPECT_EQ(gMaderera, expected) << qPrintable(valor);
        EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    }
}

TEST_F(Snapshot, SalesProgramsTakeTheirOwnDecimals)
{
    settings({{QStringLiteral("CantidadDecimales"), QStringLiteral("2")},
              {QStringLiteral("CantidadDecimalesVentas"), QStringLiteral("4")}});
    CargaConfiguracion();
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("2"));
    setSalesProgramNames({exeName().toUpper()});
    CargaConfiguracion();
    setSalesProgramNames({});
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("4"));
}

TEST_F(Snapshot, EsAlicuotaIVAComparesWithEachConfiguredRate)
{
    settings({{QStringLiteral("PIVA"), QStringLiteral("21")},
              {QStringLiteral("PIVADIF2"), QStringLiteral("10,5")}});
    EXPECT_TRUE(EsAlicuotaIVA(21.0f));
    EXPECT_TRUE(EsAlicuotaIVA(10.5f));
    EXPECT_FALSE(EsAlicuotaIVA(27.0f));
}

} // namespace
