/*
 * Runs the tree lookup window against a small test database and checks how codes are nested,
 * ticked, searched and returned. Three tests set up the form themselves and call Form_Load, then
 * read its nodes. The other two go through ConsultaSearch, so the step that plays the user must be
 * queued with enArbol before the call: the window exists just while that call runs. Their results
 * are read afterwards from the object gClsCons() returns, which the tests share and the base
 * fixture clears.
 */
#include "tests/lookup/lookuptest.h"

namespace {

class ArbolTest : public LookupTest
{
protected:
    ArbolTest()
    {
        // The family codes nest by prefix, so 0101 and 0102 belong under 01. Code 10 is in both
        // TA_CCOSTO and MA_CUENTAS on purpose, while 11 is an account alone, which lets a test
        // tell which table was asked first.
        tdb.exec(QStringLiteral(
            "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('01', 'Bebidas'),"
            "('0101', 'Gaseosas'), ('0102', 'Aguas'), ('02', 'Almacen'), ('0201', 'Yerbas');"
            "INSERT INTO TA_CCOSTO (CODIGO, Descripcion) VALUES ('10', 'Centro diez');"
            "INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('10', 'Cuenta diez'),"
            "('11', 'Cuenta once');"));
    }

    // The parent's code of every node but the root, by code.
    static QMap<QString, QString> padres(const Lib_FrmCons3Tree &f)
    {
        QMap<QString, QString> mapa;
        // The walk covers the whole tree, whatever its depth. The root has no parent and is
        // skipped, but it still appears as a value: its code is empty, so a node directly under it
        // maps to "".
        for (QTreeWidgetItemIterator it(f.TreeV); *it; ++it) {
            if ((*it)->parent())
                mapa.insert(Lib_FrmCons3Tree::codigoDe(*it),
                            Lib_FrmCons3Tree::codigoDe((*it)->parent()));
        }
        return mapa;
    }
};

} // namespace

TEST_F(ArbolTest, FamiliesHangFromTheirParents)
{
    Lib_FrmCons3Tree f;
    f.sql = QStringLiteral("SELECT * FROM V_TA_FAMILIAS");
    f.Form_Load();
    const QMap<QString, QString> esperado{{"01", ""}, {"0101", "01"}, {"0102", "01"},
                                          {"02", ""}, {"0201", "02"}};
    EXPECT_EQ(padres(f), esperado);
    EXPECT_EQ(f.nodo(QStringLiteral("0101"))->text(0), QStringLiteral("0101 - Gaseosas"));
    EXPECT_EQ(f.TreeV->topLevelItem(0)->text(0), QStringLiteral("Consulta..."));
}

TEST_F(ArbolTest, TheAutomaticTreeHangsCodesFromTheirLongestPrefix)
{
    struct Caso
    {
        const char *filas;
        QMap<QString, QString> padres;
    };
    // A code hangs from a prefix already in the tree, so row order matters. With 1 read before 10,
    // 10 goes under 1; with 10 read first, both stay under the root. The prefix is compared
    // without regard to case, so AB1 goes under ab. No rows leave just the root.
    const Caso casos[] = {
        {"('1','a'),('10','b'),('2','c')", {{"1", ""}, {"10", "1"}, {"2", ""}}},
        {"('10','b'),('1','a')", {{"10", ""}, {"1", ""}}},
        {"('ab','x'),('AB1','y')", {{"ab", ""}, {"AB1", "ab"}}},
        {"", {}},
    };
    for (const Caso &c : casos) {
        // The table is made anew for each case, so rows of the case before cannot become parents
        // in this one.
        tdb.exec(QStringLiteral("DROP TABLE IF EXISTS T_ARBOL; CREATE TABLE T_ARBOL (C "
                                "VARCHAR(5), D VARCHAR(5));"));
        // With no rows there is nothing to put after VALUES, and the statement would not be valid
        // SQL.
        if (*c.filas)
            tdb.exec(QStringLiteral("INSERT INTO T_ARBOL VALUES %1;").arg(QLatin1String(c.filas)));
        Lib_FrmCons3Tree f;
        f.sql = QStringLiteral("SELECT C, D FROM T_ARBOL");
        f.Form_Load();
        EXPECT_EQ(padres(f), c.padres) << c.filas;
        EXPECT_EQ(f.TreeV->topLevelItemCount(), 1);
    }
}

TEST_F(ArbolTest, TickingTheRootReturnsEveryFamilyButNoEmptyCode)
{
    Lib_ClsCons3 &cons = gClsCons();
    cons.Checks = true;
    cons.CampoDevuelto = QStringLiteral("IdFamilia");
    enArbol([](Lib_FrmCons3Tree &f) {
        // A tick spreads down to the grandchildren: 0201 is two levels below the root. Unticking
        // 02 then takes 0201 with it, which leaves 01, 0101 and 0102 to be returned, without the
        // root's empty code.
        f.TreeV->topLevelItem(0)->setCheckState(0, Qt::Checked);
        EXPECT_EQ(f.nodo(QStringLiteral("0201"))->checkState(0), Qt::Checked);
        f.nodo(QStringLiteral("02"))->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(f.nodo(QStringLiteral("0201"))->checkState(0), Qt::Unchecked);
        f.CmdAceptar->click();
    });
    QString clave, busqueda, donde, opcional, defecto;
    // With 1 here the search opens the tree window. The queued step casts the dialog to that type,
    // and the cast would throw if a list were shown instead.
    qint16 arbol = 1;
    cons.ConsultaSearch(QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS"),
                        nullptr, clave, busqueda, donde, opcional, arbol, defecto);
    EXPECT_EQ(cons.Valores, QStringList({QStringLiteral("01"), QStringLiteral("0101"),
                                         QStringLiteral("0102")}));
    // The search switches Checks off again, so a caller that wants ticks has to set it before each
    // search.
    EXPECT_FALSE(cons.Checks);
}

TEST_F(ArbolTest, OneChosenCodeIsLookedUpByItsKind)
{
    struct Caso
    {
        const char *sql;
        const char *campo;
        const char *codigo;
        const char *valor;
    };
    const char *const cuentas = "SELECT CODIGO, Descripcion FROM MA_CUENTAS ORDER BY CODIGO";
    // The returned field is matched whatever its case: Codigo and IDFAMILIA work as well as
    // CODIGO. An empty code gives an empty value.
    const Caso casos[] = {{cuentas, "Codigo", "10", "10"}, {cuentas, "CODIGO", "11", "11"},
                          {cuentas, "CODIGO", "", ""},
                          {"SELECT * FROM V_TA_FAMILIAS", "IDFAMILIA", "0102", "0102"}};
    for (const Caso &c : casos) {
        Lib_FrmCons3Tree f;
        f.sql = QString::fromLatin1(c.sql);
        f.CampoDevuelto = QString::fromLatin1(c.campo);
        f.Form_Load();
        f.TreeV->setCurrentItem(f.nodo(QString::fromLatin1(c.codigo)));
        f.CmdAceptar_Click();
        EXPECT_EQ(f.ValorDevuelto, QString::fromLatin1(c.valor)) << c.campo << c.codigo;
    }
    // Cost centres come before accounts: "10" is found among them, "11" and "" are not.
    EXPECT_EQ(faults.executed().filter(QStringLiteral("FROM MA_CUENTAS with")).size(), 2);
}

TEST_F(ArbolTest, CancelAndSearches)
{
    Lib_ClsCons3 &cons = gClsCons();
    // A value left from an earlier search, to show that cancelling empties the list instead of
    // leaving it as it was.
    cons.Valores = {QStringLiteral("viejo")};
    enArbol([](Lib_FrmCons3Tree &f) {
        // Typing moves the current node at once, without a key press. The text may match a
        // description, as "cuenta o" does with "Cuenta once", or a code, as "10" does.
        f.CmbSearch->setEditText(QStringLiteral("cuenta o"));
        EXPECT_EQ(Lib_FrmCons3Tree::codigoDe(f.TreeV->currentItem()), QStringLiteral("11"));
        f.CmbSearch->setEditText(QStringLiteral("10"));
        EXPECT_EQ(Lib_FrmCons3Tree::codigoDe(f.TreeV->currentItem()), QStringLiteral("10"));
        // F5 narrows by description, keeping the order; each search narrows further.
        f.CmbSearch->setEditText(QStringLiteral("once"));
        tecla(f.CmbSearch, Qt::Key_F5);
        EXPECT_NE(f.nodo(QStringLiteral("11")), nullptr);
        EXPECT_EQ(f.nodo(QStringLiteral("10")), nullptr);
        // The quote must reach the query doubled, or it would end the SQL text early. The new
        // condition is joined with AND to the one from "once" and goes before ORDER BY. No
        // description contains o'nce, so node 11 goes too.
        f.CmbSearch->setEditText(QStringLiteral("o'nce"));
        tecla(f.CmbSearch, Qt::Key_F5);
        EXPECT_TRUE(f.sql.contains(QStringLiteral("AND (Descripcion LIKE '%o''nce%') ORDER BY")))
            << f.sql.toStdString();
        EXPECT_EQ(f.nodo(QStringLiteral("11")), nullptr);
        f.cmdCancelar->click();
    });
    QString clave, busqueda, donde, opcional, defecto;
    qint16 arbol = 1;
    cons.CampoDevuelto = QStringLiteral("CODIGO");
    cons.ConsultaSearch(QStringLiteral("SELECT CODIGO, Descripcion FROM MA_CUENTAS ORDER BY "
                                       "CODIGO"),
                        nullptr, clave, busqueda, donde, opcional, arbol, defecto);
    EXPECT_TRUE(cons.Cancelado);
    EXPECT_TRUE(cons.Valores.isEmpty());
    EXPECT_TRUE(cons.ValorDevuelto.isEmpty());
}
