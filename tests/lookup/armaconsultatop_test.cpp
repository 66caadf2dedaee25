/*
 * Checks the statements that ArmaConsultaTop builds from a table name and an order, both by their
 * exact text and by running them on the test database. The row limit comes from the TopConsArt
 * setting, and the columns from the definitions file that gClsCons() points to. Both arguments are
 * passed as variables, since the call may replace the table name.
 */
#include "tests/lookup/lookuptest.h"

#include "lookup/armaconsultatop.h"

namespace {

// The lower-case 'ana' shows whether ordering ignores case, and customer 'B' is marked as deleted
// so that a filter has something to leave out.
class TopTest : public LookupTest
{
protected:
    TopTest()
    {
        tdb.exec(QStringLiteral(
            "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido) VALUES (1, 'Carla'),"
            "(2, 'ana'), (3, 'Beto');"
            "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, Dada_De_Baja) VALUES ('1', 'A', 0),"
            "('2', 'B', 1);"));
    }

    // Returns the first field of each row in the order of the statement. A recordset that did not
    // open gives an empty list, the same as one without rows.
    QStringList primeraColumna(QString sentencia)
    {
        ado::Recordset rs;
        db.AbrirRecordset(sentencia, rs);
        QStringList valores;
        for (; rs.state() == ado::adStateOpen && !rs.eof(); rs.moveNext())
            valores += rs.field(0).toString();
        return valores;
    }
};

} // namespace

TEST_F(TopTest, TheContactListIsOrderedByNameAndLimited)
{
    // nullptr stands for no setting at all, where the limit falls back to 1000.
    const char *const tops[] = {"2", nullptr};
    for (const char *top : tops) {
        // Removes the setting of the previous pass; otherwise the second pass would still be
        // limited to 2.
        tdb.exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        if (top)
            setting(QStringLiteral("TopConsArt"), QString::fromLatin1(top));
        QString tabla = QStringLiteral("MA_VINCULARI");
        QString orden = QStringLiteral("Nombre_y_Apellido");
        const QString sentencia = ArmaConsultaTop(tabla, orden);
        EXPECT_EQ(sentencia, QStringLiteral("SELECT TOP %1 Nombre_y_Apellido,Domicilio,Localidad,"
                                            "Telefono FROM MA_VINCULARI with(nolock)  ORDER BY "
                                            "Nombre_y_Apellido")
                                 .arg(top ? 2 : 1000));
        // With a limit of 2 the ordering must come first: ana and Beto stay, and Carla, the last
        // by name, is cut.
        const QStringList esperado = top ? QStringList{"ana", "Beto"}
                                         : QStringList{"ana", "Beto", "Carla"};
        EXPECT_EQ(primeraColumna(sentencia), esperado);
    }
}

TEST_F(TopTest, StatementForms)
{
    QString tabla = QStringLiteral("VT_CLIENTES");
    QString orden;
    // An empty order leaves out ORDER BY altogether, while the filter on deleted customers is
    // added without being asked for.
    QString sentencia = ArmaConsultaTop(tabla, orden);
    EXPECT_EQ(sentencia, QStringLiteral("SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO,ID FROM "
                                        "VT_CLIENTES with(nolock) WHERE (Dada_De_Baja = 0)"));
    EXPECT_EQ(primeraColumna(sentencia), QStringList{"A"});

    tabla = QStringLiteral("v_ma_articulos");
    orden = QStringLiteral("IdArticulo");
    sentencia = ArmaConsultaTop(tabla, orden);
    // The caller's variable now names the view that is really read, which matters to code that
    // uses it after the call.
    EXPECT_EQ(tabla, QStringLiteral("VT_MA_ARTICULOS"));
    EXPECT_TRUE(sentencia.contains(QStringLiteral("FROM VT_MA_ARTICULOS with(nolock) WHERE "
                                                  "(SUSPENDIDO = 0) ORDER BY IdArticulo")));
    EXPECT_TRUE(primeraColumna(sentencia).isEmpty());

    // For this table the order passed in is ignored: "x" does not reach the statement, which sorts
    // by Descripcion and has no lock hint.
    tabla = QStringLiteral("V_TA_FAMILIAS");
    orden = QStringLiteral("x");
    sentencia = ArmaConsultaTop(tabla, orden);
    EXPECT_EQ(sentencia, QStringLiteral("SELECT TOP 1000 Descripcion,IdFamilia,Descripcion FROM "
                                        "V_TA_FAMILIAS ORDER BY Descripcion"));

    // Without a definitions file no statement can be built, and the table name itself comes back.
    QFile::remove(gClsCons().gRutaMascaraConsultas);
    tabla = QStringLiteral("MA_VINCULARI");
    EXPECT_EQ(ArmaConsultaTop(tabla, orden), QStringLiteral("MA_VINCULARI"));
}
