/*
 * Checks the quick lookup, which opens a list for a table and hands back the key and one extra
 * value of the chosen row. lookup::columnasDeTabla picks the display, key and extra columns for a
 * table name, and ConsultaTabla runs the lookup and then overwrites clave and extra with the
 * result. The choice must be scripted with eligeFila or cancela before ConsultaTabla is called,
 * because the window opens and closes inside that call. State shared through gClsCons() must not
 * leak from one lookup into the next.
 */
#include "tests/lookup/lookuptest.h"

#include "lookup/archivoconsultas.h"
#include "lookup/consultatabla.h"

TEST(ConsultaTabla, ColumnsByTable)
{
    struct Caso
    {
        const char *tabla;
        const char *display;
        const char *clave;
        const char *extra;
        // nullptr means that the table name is left as it was passed.
        const char *tablaDespues;
    };
    // Several names are in lower or mixed case, so matching must ignore case. V_TA_CATEGORIA is
    // the beginning of V_TA_CATEGORIAARTICULO, yet their key columns differ in spelling, so a
    // match by prefix would be caught.
    const Caso casos[] = {
        {"ta_comprobantes", "Descripcion", "Codigo", "", "VT_TA_Cpte"},
        {"V_TA_Cajas", "DESCRIPCION", "IDCajas", "", nullptr},
        {"V_TA_Bancos", "DESCRIPCION", "IDBanco", "", nullptr},
        {"V_TA_Tecnicos", "NOMBRE", "IDTecnico", "", nullptr},
        {"P_TA_Areas", "Descripcion", "IDAreas", "", nullptr},
        {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", "", nullptr},
        {"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", "", nullptr},
        {"V_TA_CATEGORIAARTICULO", "DESCRIPCION", "idcategoria", "", nullptr},
        {"V_TA_CATEGORIA", "DESCRIPCION", "IDCATEGORIA", "", nullptr},
        {"TA_Rubros", "DESCRIPCION", "IDRubro", "", nullptr},
        {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION", nullptr},
        {"vt_clientes", "Razon_Social", "Codigo", "", nullptr},
        {"ta_codigospostales", "LOCALIDAD", "cp", "LOCALIDAD", nullptr},
        {"ma_clientes2", "Razon_Social", "Codigo", "Codigo_sucursal", nullptr},
        {"MA_CUENTAS", "Descripcion", "Codigo", "Descripcion", nullptr},
        {"[MA_CAMIONES]", "nombre", "Codigo", "nombre", nullptr},
        {"MV_PROCESOS", "ASUNTO", "ID", "ASUNTO", nullptr},
        {"OTRA", "d", "k", "e", nullptr},
    };
    for (const Caso &c : casos) {
        QString tabla = QString::fromLatin1(c.tabla);
        // These start values show whether a column was set. The unknown table OTRA keeps all
        // three, while an empty extra in the table above means that "e" was actively cleared.
        QString display = QStringLiteral("d");
        QString clave = QStringLiteral("k");
        QString extra = QStringLiteral("e");
        lookup::columnasDeTabla(tabla, display, clave, extra);
        EXPECT_EQ(display, QString::fromLatin1(c.display)) << c.tabla;
        EXPECT_EQ(clave, QString::fromLatin1(c.clave)) << c.tabla;
        EXPECT_EQ(extra, QString::fromLatin1(c.extra)) << c.tabla;
        EXPECT_EQ(tabla, QString::fromLatin1(c.tablaDespues ? c.tablaDespues : c.tabla));
    }
}

namespace {
// Code and description differ in each row, so a swap of key and extra would show.
class QuickTest : public LookupTest
{
protected:
    QuickTest()
    {
        tdb.exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES "
                                "('C1', 'Caja'), ('B1', 'Banco');"));
    }
};
} // namespace

TEST_F(QuickTest, ChosenKeyAndExtraComeBack)
{
    QString tabla = QStringLiteral("MA_CUENTAS");
    QString display, clave, extra, sentencia;
    eligeFila(QStringLiteral("Banco"));
    // The three column names go in empty, and the key and extra variables come back holding values
    // of the chosen row instead of column names.
    ConsultaTabla(tabla, display, clave, extra, false, sentencia);
    EXPECT_EQ(clave, QStringLiteral("B1"));
    EXPECT_EQ(extra, QStringLiteral("Banco"));

    cancela();
    // clave and extra still hold B1 and Banco here, so this shows that cancelling clears them and
    // does not just leave them alone.
    ConsultaTabla(tabla, display, clave, extra, false, sentencia);
    EXPECT_EQ(clave, QString());
    EXPECT_EQ(extra, QString());
}

TEST_F(QuickTest, WithoutADialogNothingComesBackAsChosen)
{
    // With no definitions file the ordinary lookup has nothing to show: no window opens, and the
    // column names must not come back as if they were a chosen key.
    QFile::remove(gClsCons().gRutaMascaraConsultas);
    QString tabla = QStringLiteral("MA_CUENTAS");
    QString display, clave, extra, sentencia;
    ConsultaTabla(tabla, display, clave, extra, false, sentencia);
    EXPECT_EQ(clave, QString());
    EXPECT_EQ(extra, QString());
    EXPECT_EQ(shows, 0);

    // A direct lookup runs the plain statement.
    eligeFila(QStringLiteral("Caja"));
    ConsultaTabla(tabla, display, clave, extra, true, sentencia);
    EXPECT_EQ(clave, QStringLiteral("C1"));
}

TEST_F(QuickTest, ADefinitionToConfigureLeavesNothingChosenEveryTime)
{
    // A definition with a single column is not enough for a lookup, so the user is asked to
    // configure it instead.
    MascaraConsulta uno;
    uno.VistaConsulta = QStringLiteral("TA_PROVINCIAS");
    uno.ColumnasConsulta = QStringLiteral("|Descripcion|");
    lookup::appendDefinitions(gClsCons().gRutaMascaraConsultas, {uno});
    ScriptedDialogs dialogos;
    // Left over as if from an earlier lookup. Neither value may come back as the key or extra of
    // this one.
    gClsCons().ValorDevuelto = QStringLiteral("  12");
    gClsCons().Valores = {QStringLiteral("Santa Fe")};
    // The second pass checks that the first one left nothing behind that would change the outcome.
    for (int vez = 0; vez < 2; ++vez) {
        dialogos.answer(ui::AnswerOk);
        QString tabla = QStringLiteral("TA_PROVINCIAS");
        QString display, clave, extra, sentencia;
        ConsultaTabla(tabla, display, clave, extra, false, sentencia);
        EXPECT_EQ(clave, QString()) << vez;
        EXPECT_EQ(extra, QString()) << vez;
        EXPECT_TRUE(gClsCons().CmpsDevueltos.isEmpty()) << vez;
        EXPECT_TRUE(gClsCons().Cancelado) << vez;
    }
    EXPECT_EQ(shows, 0);
}
