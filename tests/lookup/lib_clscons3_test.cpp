/*
 * Checks the lookup window and the object that opens it. The first tests go through gClsCons():
 * they set what to return, script the window with enLista, eligeFila or cancela, and call
 * ConsultaSearch, which comes back only once the window has closed and the result is in
 * ValorDevuelto and Valores. The later ones mostly build a Lib_FrmCons3 themselves, set its fields
 * and call Form_Load, which reads those fields, so they must be set first. Options on the shared
 * object apply to one lookup and are reset after it.
 */
#include "tests/lookup/lookuptest.h"

#include "lookup/anchosconsulta.h"
#include "lookup/archivoconsultas.h"
#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QLineEdit>

namespace {

// Rows are inserted out of alphabetical order, so a missing ORDER BY shows. The names with a quote
// test the escaping in searches, and C2 is marked as deleted.
class ListaTest : public LookupTest
{
protected:
    ListaTest()
    {
        tdb.exec(QStringLiteral(
            "INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, CONTACTO, NUMERO_DOCUMENTO, "
            "Dada_De_Baja) VALUES ('C1', 'ACME', 'Ana', '20111', 0),"
            "('C2', 'BETA BAJA', 'Bob', '20222', 1), ('C3', 'ZETA', 'Zoe', '20333', 0);"
            "INSERT INTO MA_VINCULARI (IdContacto, Nombre_y_Apellido, Telefono, Celular) VALUES "
            "(1, 'JUAN CARLOS PEREZ', '111', '15-1'), (2, 'O''BRIEN PATRICK', '222', '15-2'),"
            "(3, 'ANA GOMEZ', '333', '15-3'), (4, 'ALBERTO RUIZ', '444', '15-4'),"
            "(5, 'O''BRIEN ANNE', '555', '15-5');"
            "INSERT INTO VT_E_MAIL (Codigo, RazonSocial, email) VALUES ('1', 'Beta', 'b@x.ar'),"
            "('2', 'Alfa', 'a@x.ar'), ('3', 'Gama', 'g@x.ar');"));
    }
};

} // namespace

TEST_F(ListaTest, CustomersListOnlyThoseNotDeletedAndAcceptReturnsTheCode)
{
    QStringList vistas;
    // Only stored here; it runs inside ConsultaSearch below, while the window is open.
    enLista([&](Lib_FrmCons3 &f) {
        vistas = filas(f.ListView1);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta..."));
        EXPECT_EQ(f.tablaConsulta(), QStringLiteral("VT_CLIENTES"));
        EXPECT_EQ(f.CmbSearch.size(), 3);
        // Row 1 is ZETA, because the deleted C2 is not listed. Its code C3 comes back although the
        // list starts with the name.
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(1));
        f.CmdAceptar->click();
    });
    // Names the column whose value is returned. It is emptied after each lookup, so it has to be
    // set before every call.
    gClsCons().CampoDevuelto = QStringLiteral("CODIGO");
    gClsCons().ConsultaSearch(QStringLiteral("VT_CLIENTES"));
    EXPECT_EQ(vistas, QStringList({QStringLiteral("ACME"), QStringLiteral("ZETA")}));
    EXPECT_EQ(gClsCons().ValorDevuelto, QStringLiteral("C3"));
    EXPECT_FALSE(gClsCons().Cancelado);
    EXPECT_TRUE(gClsCons().CampoDevuelto.isEmpty());
    EXPECT_TRUE(lastSql().contains(QStringLiteral("TOP 1000"))) << lastSql().toStdString();
}

TEST_F(ListaTest, CancelLeavesAnEmptyCancelledChoice)
{
    // Left over from an earlier lookup; cancelling must clear it, or the caller would read it as a
    // choice.
    gClsCons().Valores = {QStringLiteral("viejo")};
    gClsCons().CmpsDevueltos = {QStringLiteral("telefono")};
    cancela();
    gClsCons().CampoDevuelto = QStringLiteral("idcontacto");
    // The list passed in is the object's own member, which must come back empty after a cancel
    // too.
    gClsCons().ConsultaSearch(QStringLiteral("MA_VINCULARI"), &gClsCons().CmpsDevueltos);
    EXPECT_TRUE(gClsCons().Cancelado);
    EXPECT_TRUE(gClsCons().Valores.isEmpty());
    EXPECT_TRUE(gClsCons().ValorDevuelto.isEmpty());
    EXPECT_TRUE(gClsCons().CmpsDevueltos.isEmpty());
}

TEST_F(ListaTest, FurtherColumnsComeBackInOrderAndTheCallersListIsEmptied)
{
    Lib_ClsCons3 &cons = gClsCons();
    cons.CampoDevuelto = QStringLiteral("celular");
    cons.CmpsDevueltos << QStringLiteral("celular") << QStringLiteral("telefono");
    eligeFila(QStringLiteral("ANA GOMEZ"));
    // A whole SELECT may be given in place of a table name, and then its own columns and order are
    // used.
    cons.ConsultaSearch(QStringLiteral("SELECT Nombre_y_Apellido, Celular, Telefono FROM "
                                       "MA_VINCULARI ORDER BY Nombre_y_Apellido"),
                        &cons.CmpsDevueltos);
    // One value for each requested column: 15-3 for celular, then 333 for telefono. ValorDevuelto
    // holds the one named in CampoDevuelto.
    EXPECT_EQ(cons.Valores, QStringList({QStringLiteral("15-3"), QStringLiteral("333")}));
    EXPECT_EQ(cons.ValorDevuelto, QStringLiteral("15-3"));
    EXPECT_TRUE(cons.CmpsDevueltos.isEmpty());
}

TEST_F(ListaTest, CheckedEmailsComeBackInListOrder)
{
    Lib_ClsCons3 &cons = gClsCons();
    cons.Checks = true;
    cons.CampoDevuelto = QStringLiteral("email");
    enLista([](Lib_FrmCons3 &f) {
        EXPECT_EQ(filas(f.ListView1, 1), QStringList({QStringLiteral("Alfa"),
                                                      QStringLiteral("Beta"),
                                                      QStringLiteral("Gama")}));
        // The last row is ticked before the first, so the result below shows that values come back
        // in list order and not in the order of ticking.
        f.ListView1->topLevelItem(2)->setCheckState(0, Qt::Checked);
        f.ListView1->topLevelItem(0)->setCheckState(0, Qt::Checked);
        f.CmdAceptar->click();
    });
    cons.ConsultaSearch(QStringLiteral("Select * from vt_e_mail order by razonsocial"));
    EXPECT_EQ(cons.Valores, QStringList({QStringLiteral("a@x.ar"), QStringLiteral("g@x.ar")}));
    // Check boxes are granted for a single lookup; the next one has to ask again.
    EXPECT_FALSE(cons.Checks);

    // The next lookup offers no check boxes, and a caller's condition goes before ORDER BY.
    enLista([](Lib_FrmCons3 &f) {
        EXPECT_FALSE(f.CheckBoxes);
        EXPECT_EQ(filas(f.ListView1, 1), QStringList({QStringLiteral("Alfa"),
                                                      QStringLiteral("Gama")}));
        f.cmdCancelar->click();
    });
    // The condition has to be placed before the ORDER BY of the statement. Placed after it, the
    // statement would not be valid SQL.
    cons.ConsultaSearch(QStringLiteral("Select * from vt_e_mail order by razonsocial"), nullptr,
                        QStringLiteral("Codigo = '2' OR Codigo = '3'"));
}

TEST_F(ListaTest, TypingSearchesF5NarrowsAndNewSearchRestores)
{
    enLista([this](Lib_FrmCons3 &f) {
        ASSERT_EQ(f.ListView1->topLevelItemCount(), 5);
        // Typing positions on the first row that begins with the text.
        f.CmbSearch.at(0)->setEditText(QStringLiteral("o'b"));
        EXPECT_EQ(f.ListView1->currentItem()->text(0), QStringLiteral("O'BRIEN ANNE"));
        // No name begins with this, so the selection stays where it was.
        f.CmbSearch.at(0)->setEditText(QStringLiteral("xyz"));
        EXPECT_EQ(f.ListView1->currentItem()->text(0), QStringLiteral("O'BRIEN ANNE"));

        f.CmbSearch.at(0)->setEditText(QStringLiteral("O'Brien"));
        // F5 runs a new query, in which the quote of the typed name has to be doubled.
        tecla(f.CmbSearch.at(0)->lineEdit(), Qt::Key_F5);
        EXPECT_EQ(filas(f.ListView1), QStringList({QStringLiteral("O'BRIEN ANNE"),
                                                   QStringLiteral("O'BRIEN PATRICK")}));
        EXPECT_TRUE(f.CmbSearch.at(0)->currentText().isEmpty());
        // One search box for each of the four columns in the definition; box 3 is Telefono.
        EXPECT_EQ(f.CmbSearch.size(), 4);

        // A second search in another column narrows further.
        f.CmbSearch.at(3)->setEditText(QStringLiteral("2*"));
        tecla(f.CmbSearch.at(3), Qt::Key_F5);
        EXPECT_EQ(filas(f.ListView1), QStringList({QStringLiteral("O'BRIEN PATRICK")}));
        EXPECT_TRUE(lastSql().contains(QStringLiteral("ORDER BY Nombre_y_Apellido")));

        // Drops both searches and brings back all five contacts.
        f.CmdNueva->click();
        EXPECT_EQ(f.ListView1->topLevelItemCount(), 5);
        f.cmdCancelar->click();
    });
    gClsCons().CampoDevuelto = QStringLiteral("idcontacto");
    gClsCons().ConsultaSearch(QStringLiteral("MA_VINCULARI"));
}

TEST_F(ListaTest, KeysTypedInTheListUseTheirText)
{
    enLista([](Lib_FrmCons3 &f) {
        f.ListView1->setFocus();
        // Characters typed in the list go to the first search box. The keypad digit must count as
        // text in spite of its modifier, while F1, F12 and Delete must add nothing.
        tecla(f.ListView1, Qt::Key_A, QStringLiteral("a"));
        tecla(f.ListView1, Qt::Key_1, QStringLiteral("1"), Qt::KeypadModifier);
        tecla(f.ListView1, Qt::Key_F1);
        tecla(f.ListView1, Qt::Key_F12);
        tecla(f.ListView1, Qt::Key_Delete);
        EXPECT_EQ(f.CmbSearch.at(0)->currentText(), QStringLiteral("a1"));
        // Backspace removes the last character from the search box, although the list has the
        // focus.
        tecla(f.ListView1, Qt::Key_Backspace);
        EXPECT_EQ(f.CmbSearch.at(0)->currentText(), QStringLiteral("a"));
        // Enter accepts the selected row.
        f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
        tecla(f.ListView1, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(f.isVisible());
    });
    gClsCons().CampoDevuelto = QStringLiteral("idcontacto");
    gClsCons().ConsultaSearch(QStringLiteral("SELECT Nombre_y_Apellido, idContacto FROM "
                                             "MA_VINCULARI ORDER BY Nombre_y_Apellido"));
    // The first row by name is ALBERTO RUIZ, whose id is 4.
    EXPECT_EQ(gClsCons().ValorDevuelto, QStringLiteral("4"));
}

TEST_F(ListaTest, SettingsShapeTheStatement)
{
    struct Caso
    {
        const char *topConsArt;
        const char *top;
    };
    // A setting of zero, of blanks or none at all falls back to 1000 rows, so a bad setting can
    // neither empty the list nor remove the limit.
    for (const Caso &c : {Caso{"250", "TOP 250 "}, Caso{"0", "TOP 1000 "}, Caso{" ", "TOP 1000 "},
                          Caso{nullptr, "TOP 1000 "}}) {
        // Clears the setting of the previous pass, which the last case, with no setting, depends
        // on.
        tdb.exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        if (c.topConsArt)
            setting(QStringLiteral("TopConsArt"), QString::fromLatin1(c.topConsArt));
        QString sentencia;
        enLista([&](Lib_FrmCons3 &f) {
            sentencia = f.sqlInicial();
            f.cmdCancelar->click();
        });
        // These are passed by reference and changed by the call. They are declared inside the loop
        // so that each pass starts with a condition not yet put in parentheses.
        QString clave, busqueda, donde = QStringLiteral("TIPOVISTA = 'CL' OR TIPOVISTA = 'PR'");
        QString opcional, defecto;
        qint16 arbol = 0;
        gClsCons().ConsultaSearch(QStringLiteral("MA_CUENTAS"), nullptr, clave, busqueda, donde,
                                  opcional, arbol, defecto);
        EXPECT_TRUE(sentencia.startsWith(QStringLiteral("SELECT ") + QLatin1String(c.top)))
            << sentencia.toStdString();
        // The parentheses hold the OR together. Joined to another condition with AND, the bare
        // text would let rows match on the second half alone.
        EXPECT_EQ(donde, QStringLiteral(" (TIPOVISTA = 'CL' OR TIPOVISTA = 'PR') "));
        // An empty search column comes back as the first column of the definition, which also
        // becomes the order.
        EXPECT_EQ(busqueda, QStringLiteral("DESCRIPCION"));
        EXPECT_TRUE(sentencia.contains(QStringLiteral("ORDER BY DESCRIPCION")));
    }
}

TEST_F(ListaTest, ADefinitionOfOneColumnAsksToBeConfigured)
{
    MascaraConsulta uno;
    uno.VistaConsulta = QStringLiteral("TA_ESTADOS");
    // One column only, which leads to the message unless the caller names a search column.
    uno.ColumnasConsulta = QStringLiteral("|Descripcion|");
    lookup::appendDefinitions(gClsCons().gRutaMascaraConsultas, {uno});
    ScriptedDialogs dialogos;
    dialogos.answer(ui::AnswerOk);
    // What an earlier lookup left must not read as this one's choice.
    gClsCons().ValorDevuelto = QStringLiteral("antes");
    gClsCons().Valores = {QStringLiteral("viejo")};
    gClsCons().Cancelado = false;
    gClsCons().CampoDevuelto = QStringLiteral("CODIGO");
    QStringList devueltos{QStringLiteral("DESCRIPCION")};
    gClsCons().ConsultaSearch(QStringLiteral("TA_ESTADOS"), &devueltos);
    ASSERT_EQ(dialogos.asked().size(), 1);
    EXPECT_EQ(dialogos.asked().first().text,
              QStringLiteral("Debe configurar la consulta para esta tabla"));
    EXPECT_EQ(gClsCons().ValorDevuelto, QString());
    // The caller sees the same state as after a cancel: no value, no list, Cancelado set and the
    // requested columns emptied.
    EXPECT_TRUE(gClsCons().Valores.isEmpty());
    EXPECT_TRUE(gClsCons().Cancelado);
    EXPECT_TRUE(gClsCons().CampoDevuelto.isEmpty());
    EXPECT_TRUE(devueltos.isEmpty());

    // With a search column the same definition gives a normal lookup.
    cancela();
    // Naming the search column is the only difference from the call above, and it is enough to
    // open the window.
    QString clave, busqueda = QStringLiteral("Descripcion"), donde, opcional, defecto;
    qint16 arbol = 0;
    gClsCons().ConsultaSearch(QStringLiteral("TA_ESTADOS"), nullptr, clave, busqueda, donde,
                              opcional, arbol, defecto);
    EXPECT_EQ(shows, 1);
}

TEST_F(ListaTest, ViewsWithoutDefinitionAreProbed)
{
    // The table is not in the definitions file, so the columns have to be found by looking at the
    // table itself.
    tdb.exec(QStringLiteral("CREATE TABLE V_TA_PRUEBA (ID INT, CODIGO VARCHAR(4), "
                            "DESCRIPCION VARCHAR(20), FECHAHORA_GRABACION DATETIME);"
                            "INSERT INTO V_TA_PRUEBA VALUES (1, 'X1', 'Uno', NULL);"));
    QStringList titulos;
    enLista([&](Lib_FrmCons3 &f) {
        for (int i = 0; i < f.ListView1->columnCount(); ++i)
            titulos += f.ListView1->headerItem()->text(i);
        f.cmdCancelar->click();
    });
    QString clave, busqueda, donde, opcional, defecto;
    qint16 arbol = 0;
    gClsCons().ConsultaSearch(QStringLiteral("V_TA_PRUEBA"), nullptr, clave, busqueda, donde,
                              opcional, arbol, defecto);
    // Of the four columns only the description and the code are shown, with the description first;
    // the id and the recording date are left out.
    EXPECT_EQ(titulos, QStringList({QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO")}));
    EXPECT_EQ(busqueda, QStringLiteral("DESCRIPCION"));
}

// ---- The window on its own ------------------------------------------------------------------

TEST_F(ListaTest, PreCheckedRowsMatchWholeItems)
{
    // The codes 1, 2, 3, 12 and 13 contain one another, so a search for "2" inside "12,13" would
    // tick the wrong row.
    tdb.exec(QStringLiteral("INSERT INTO TA_ESTADOS (Codigo, Descripcion) VALUES ('1', 'a'), "
                            "('2', 'b'), ('3', 'c'), ('12', 'd'), ('13', 'e');"));
    struct Caso
    {
        const char *campo;
        const char *defecto;
        QStringList marcadas;
    };
    // The list is split at commas and blanks around an item are ignored, so " 2 ,x" ticks row 2
    // and the unknown x does nothing. The column name matches in any case. A column that is not in
    // the list, or an empty list, ticks nothing.
    const Caso casos[] = {
        {"CODIGO", "12,13", {QStringLiteral("12"), QStringLiteral("13")}},
        {"codigo", " 2 ,x", {QStringLiteral("2")}},
        {"NOEXISTE", "12,13", {}},
        {"CODIGO", "", {}},
    };
    for (const Caso &c : casos) {
        Lib_FrmCons3 f;
        // All of these must be set before Form_Load, which fills the list and ticks the rows.
        f.sql = QStringLiteral("SELECT Codigo, Descripcion FROM TA_ESTADOS ORDER BY Descripcion");
        f.CheckBoxes = true;
        f.CampoDevuelto = QString::fromLatin1(c.campo);
        f.ValoresDefault = QString::fromLatin1(c.defecto);
        f.Form_Load();
        QStringList marcadas;
        for (int r = 0; r < f.ListView1->topLevelItemCount(); ++r) {
            if (f.ListView1->topLevelItem(r)->checkState(0) == Qt::Checked)
                marcadas += f.ListView1->topLevelItem(r)->text(0);
        }
        EXPECT_EQ(marcadas, c.marcadas) << c.campo << " " << c.defecto;
    }
}

TEST_F(ListaTest, RememberedWidthsAreApplied)
{
    // Two widths for three columns: the third keeps its default, which the second window below
    // confirms. Widths are stored in twips, not in pixels.
    GrabaAnchosConsulta(QStringLiteral("MA_VINCULARI"), QStringLiteral("3000|1500.5|"));
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT Nombre_y_Apellido, Telefono, Celular FROM MA_VINCULARI");
    f.Form_Load();
    const int tercera = f.ListView1->columnWidth(2);
    EXPECT_EQ(f.ListView1->columnWidth(0), twips::toPixels(3000));
    EXPECT_EQ(f.ListView1->columnWidth(1), twips::toPixels(1500.5));
    // The search boxes follow their columns.
    EXPECT_EQ(f.CmbSearch.at(1)->x(), f.ListView1->header()->sectionPosition(1));
    Lib_FrmCons3 sinArchivo;
    sinArchivo.sql = f.sql;
    // Removed before the second window loads, so that window has only default widths to work with.
    QFile::remove(folder.filePath(QStringLiteral("CONSULTASLEN.XQJ")));
    sinArchivo.Form_Load();
    EXPECT_EQ(sinArchivo.ListView1->columnWidth(2), tercera);
}

TEST_F(ListaTest, ArticleRowsAreColouredByStockLevel)
{
    tdb.exec(QStringLiteral(
        "INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock) VALUES "
        "('1', 'uno', 0, 5), ('2', 'dos', 10, 15), ('3', 'tres', 10, 3), ('4', 'cuatro', 10, 10);"));
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PUNTOPEDIDO, Stock FROM "
                           "VT_MA_ARTICULOS ORDER BY IDARTICULO");
    f.MuestraStock = QStringLiteral("si");
    // The levels are colour numbers with red in the lowest byte: 255 is red, 65280 green and
    // 16711680 blue. They may be numbers or text, and blank text means no colour.
    f.StkNivel1 = 255;                  // red
    f.StkNivel2 = QStringLiteral("65280");  // green
    f.StkNivel3 = 16711680;             // blue
    f.StkNivel4 = QStringLiteral(" ");  // not coloured
    f.Form_Load();
    const auto color = [&](int r) { return f.ListView1->topLevelItem(r)->foreground(1).color(); };
    // Article 1 has order point 0 and takes level 1. Article 2, with 15 in stock against an order
    // point of 10, takes level 2, and article 3, with 3 against 10, takes level 3.
    EXPECT_EQ(color(0), QColor(255, 0, 0));
    EXPECT_EQ(color(1), QColor(0, 255, 0));
    EXPECT_EQ(color(2), QColor(0, 0, 255));
    // Article 4 has exactly its order point, 10 against 10, and takes level 4. As that is blank,
    // the row gets no brush at all.
    EXPECT_EQ(f.ListView1->topLevelItem(3)->foreground(1).style(), Qt::NoBrush);

    Lib_FrmCons3 sinStock;
    sinStock.sql = f.sql;
    // With NO the levels are ignored, even though level 1 is set and article 1 would take it.
    sinStock.MuestraStock = QStringLiteral("NO");
    sinStock.StkNivel1 = 255;
    sinStock.Form_Load();
    EXPECT_EQ(sinStock.ListView1->topLevelItem(0)->foreground(1).style(), Qt::NoBrush);
}

TEST_F(ListaTest, F12ReportsAShortageOfTheSelectedArticleOnly)
{
    tdb.exec(QStringLiteral("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES "
                            "('471', 'Yerba O''Hara');"));
    sesion().usuario = QStringLiteral("ANA");
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT DESCRIPCION, IDARTICULO FROM VT_MA_ARTICULOS");
    f.Form_Load();
    // F12 reports shortages only in a lookup of articles, so the test first makes sure that this
    // statement counts as one.
    ASSERT_TRUE(f.esConsultaArticulos());
    ScriptedDialogs dialogos;
    // No row is selected yet, so nothing may be asked or recorded.
    tecla(f.ListView1, Qt::Key_F12);
    EXPECT_TRUE(dialogos.asked().isEmpty());

    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
    dialogos.answer(ui::AnswerYes);
    tecla(f.ListView1, Qt::Key_F12);
    ASSERT_EQ(dialogos.asked().size(), 1);
    // The question shows the code without padding, while the recorded row below holds it padded to
    // 25 characters.
    EXPECT_EQ(dialogos.asked().first().text,
              QStringLiteral("Desea informar el articulo 471 Yerba O'Hara\r\ncomo un faltante "
                             "de stock?"));
    EXPECT_EQ(dialogos.asked().first().title, QStringLiteral("Atención!"));
    // The user comes from the session, and the quote in the description must survive the INSERT.
    EXPECT_EQ(count(QStringLiteral("V_MV_FALTANTES"),
                    QStringLiteral("IdArticulo = '                      471' AND Usuario = 'ANA'"
                                   " AND Descripcion = 'Yerba O''Hara'")),
              1);
    sesion().usuario.clear();
}

TEST_F(ListaTest, NewRecordStartsTheMaintenanceProgramOfTheTable)
{
    struct Caso
    {
        const char *tabla;
        const char *programa;
        const char *parametro;
    };
    // Suppliers and customers share one program and are told apart by the parameter, 0 or 1. A
    // table without a program of its own goes to KQTablas.exe with the table name as parameter, in
    // the spelling it was passed in.
    const Caso casos[] = {
        {"VT_PROVEEDORES", "KQClientesProveedores.exe", "0"},
        {"vt_clientes", "KQClientesProveedores.exe", "1"},
        {"V_TA_RUBROS", "KQTablas.exe", "V_TA_RUBROS"},
        {"V_MA_ARTICULOS", "KQArticulos.exe", ""},
        {"V_TA_Tecnicos", "KQTecnicos.exe", ""},
        {"MA_OTRA", "KQTablas.exe", "MA_OTRA"},
    };
    for (const Caso &c : casos) {
        // Only the choice of program is checked; nothing is started.
        const auto m = Lib_FrmCons3::mantenimientoDe(QString::fromLatin1(c.tabla));
        EXPECT_EQ(m.programa, QString::fromLatin1(c.programa)) << c.tabla;
        EXPECT_EQ(m.parametro, QString::fromLatin1(c.parametro)) << c.tabla;
    }
}

TEST_F(ListaTest, DateColumnsSortThroughTheDatabase)
{
    // Sorted by date the rows run a, c, b. Sorted as text with the day first they would run b, c,
    // a, so a sort on displayed text would show.
    tdb.exec(QStringLiteral("CREATE TABLE T_FECHAS (Nombre VARCHAR(10), FechaAlta DATETIME);"
                            "INSERT INTO T_FECHAS VALUES ('b', '2024-02-01 00:00:00'),"
                            "('a', '2023-12-31 00:00:00'), ('c', '2024-01-15 00:00:00');"));
    Lib_FrmCons3 f;
    f.sql = QStringLiteral("SELECT Nombre, FechaAlta FROM T_FECHAS");
    // The statement has no order of its own, so with this set the list is sorted by its first
    // column on loading.
    f.OrdenarPorLwv = true;
    f.Form_Load();
    EXPECT_EQ(filas(f.ListView1), QStringList({QStringLiteral("a"), QStringLiteral("b"),
                                               QStringLiteral("c")}));
    f.ColumnClick(1);
    EXPECT_EQ(filas(f.ListView1), QStringList({QStringLiteral("a"), QStringLiteral("c"),
                                               QStringLiteral("b")}));
    // Sorting by date needs an ORDER BY in the query, but the window's own statement must stay
    // without it, or a later click would add a second one.
    EXPECT_FALSE(f.sql.contains(QStringLiteral("ORDER BY")));
}
