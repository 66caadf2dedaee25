// Loading, paging, ordering and searching on a real database.
#include "tests/controls/grid/gridfixture.h"

#include "controls/grid/layoutrow.h"
#include "utilities/runtime.h"

#include <QApplication>
#include <QCoreApplication>

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// A grid over a table with a date column, loaded with the given rows.
class AgendaTest : public GridTest
{
protected:
    // Creates the table as well as filling it, so a test calls this once. Column 0 of the grid
    // holds row numbers, which puts ID, Nombre and Alta at columns 1, 2 and 3. Key, query and page
    // size are all set before the load that uses them.
    void cargarAgenda(const QString &filas, int pageSize)
    {
        tdb.exec(QStringLiteral("CREATE TABLE AGENDA (ID INTEGER PRIMARY KEY, Nombre "
                                "VARCHAR(50) COLLATE CI_AS, Alta DATETIME)"));
        tdb.exec(QStringLiteral("INSERT INTO AGENDA VALUES ") + filas);
        grid.setPrimaryKey(QStringLiteral("ID"));
        grid.setSql(QStringLiteral("Select * from AGENDA"));
        grid.setPageSize(pageSize);
        grid.LoadKqDBGrid();
    }
};

TEST_F(GridTest, PagesCoverEveryRowOnceInNameOrder)
{
    cargar(50);
    // 101 rows at 50 a page make pages of 50, 50 and 1.
    EXPECT_EQ(paginasOfrecidas(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 1 de 3"));
    QStringList vistos = columna();
    EXPECT_EQ(columna(0).first(), QStringLiteral("1"));
    pulsar("cmdSiguiente");
    vistos += columna();
    pulsar("cmdUltimo");
    EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 3 de 3"));
    // Row numbers run on across pages, so the single row of page 3 is number 101.
    EXPECT_EQ(columna(0), QStringList({"101"}));
    vistos += columna();
    // Next on the last page must stay there, neither wrapping round nor showing an empty page.
    pulsar("cmdSiguiente");
    EXPECT_EQ(grid.PaginaActual(), 3);
    // The three pages joined equal the whole ordered list, which rules out a row skipped, repeated
    // or misplaced at a page boundary.
    EXPECT_EQ(vistos, nombresOrdenados());
    // The label counts the rows of the page on screen, not the 101 of the whole list.
    EXPECT_EQ(parte<QLabel>("LblTotalReg")->text(), QStringLiteral("Total Reg: 1"));

    pulsar("cmdPrimero");
    EXPECT_EQ(columna().first(), nombresOrdenados().first());
    // Page 7 of 3 does not exist; the request leaves the current page as it is.
    grid.CargarPagina(7);
    EXPECT_EQ(grid.PaginaActual(), 1);
}

TEST_F(GridTest, PageSizeBoxLimitsAndCachedCount)
{
    cargar(50);
    auto *tamano = parte<QComboBox>("CboRegistros");
    tamano->lineEdit()->clear();
    // The box takes digits: the x is dropped and 0 remains.
    QTest::keyClicks(tamano->lineEdit(), QStringLiteral("0x"));
    EXPECT_EQ(tamano->currentText(), QStringLiteral("0"));
    // The answer is queued before Return because the message is raised while the key press is
    // being handled.
    dialogs.answer(ui::AnswerOk);
    QTest::keyClick(tamano->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().at(0).text,
              QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por "
                             "página."));
    // After the message the size becomes 1 instead of going back to 50, so 101 rows need 101
    // pages.
    EXPECT_EQ(grid.PageSize(), 1);
    EXPECT_EQ(grid.UltimaPagina(), 101);

    // Ctrl+A selects the box's text, which the typed size then replaces.
    QTest::keyClicks(tamano->lineEdit(), QStringLiteral("12"));
    QTest::keyClick(tamano->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(tamano->lineEdit()->selectedText(), tamano->currentText());
    QTest::keyClicks(tamano->lineEdit(), QStringLiteral("7"));
    EXPECT_EQ(tamano->currentText(), QStringLiteral("7"));

    // A new page size pages the cached count; F9 counts again.
    tdb.exec(QStringLiteral("DELETE FROM MA_VINCULARI WHERE IdContacto > 99"));
    tamano->setCurrentIndex(9);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it.
    Q_EMIT tamano->activated(9);
    EXPECT_EQ(grid.PageSize(), 50);
    EXPECT_EQ(grid.UltimaPagina(), 3);
    QTest::keyClick(grid.MsFlexGrid, Qt::Key_F9);
    EXPECT_EQ(grid.UltimaPagina(), 2);
}

// The page box numbers at most 32767 pages. A page size that would need more is refused in
// words before anything is read, and the list stays as it was; rows counted again beyond the
// size in force take the smallest size that numbers them, and say so.
TEST_F(GridTest, APageSizeNeedingMorePagesThanTheBoxNumbersIsRefused)
{
    tdb.exec(QStringLiteral("CREATE TABLE MUCHOS (ID INTEGER PRIMARY KEY, Nombre VARCHAR(20))"));
    // The keys run from 1 without gaps, so "ID <= n" in the cases below yields exactly n rows.
    tdb.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 1000000) INSERT INTO MUCHOS SELECT i, 'N' || i FROM n"));
    auto *tamano = parte<QComboBox>("CboRegistros");
    // Picks an entry with a real mouse click in the open list. The scroll comes first because an
    // entry out of view has no clickable rectangle inside the viewport.
    const auto elegir = [&](const char *n) {
        tamano->showPopup();
        QAbstractItemView *v = tamano->view();
        const QModelIndex i = v->model()->index(tamano->findText(QString::fromLatin1(n)), 0);
        v->scrollTo(i);
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    };
    // Clearing first makes the typed digits the whole text instead of adding them to the size
    // already shown. Return then applies it.
    const auto escribir = [&](const char *n) {
        tamano->lineEdit()->clear();
        QTest::keyClicks(tamano->lineEdit(), QString::fromLatin1(n));
        QTest::keyClick(tamano->lineEdit(), Qt::Key_Return);
    };
    const QString menor = QStringLiteral("El tamaño de la página en registos no puede ser menor "
                                         "a 1 por página.");
    // The limits follow from rounding up. A million rows at 30 need 33,334 pages, too many, while
    // at 31 they need 32,259. At size 2, 65,534 rows fill exactly 32,767 pages and one row more
    // needs 32,768, so the smallest size there is 3.
    const struct
    {
        int filas;
        std::function<void()> paso;
        // The messages in the order they appear. One step can raise two: typing 0 over 65,534 rows
        // is first corrected to 1, and size 1 is then refused because it would need 65,534 pages.
        QStringList mensajes;
        int tamanoFinal;      // 0: as it was (50)
    } casos[] = {
        {1000000, [&] { elegir("20"); },
         {"Con 1.000.000 de registros el tamaño mínimo de página es 31."}, 0},
        {1000000, [&] { escribir("30"); },
         {"Con 1.000.000 de registros el tamaño mínimo de página es 31."}, 0},
        // An entry's text typed, then the keyboard taken elsewhere: the box does not take the
        // refused text for a choice of its own.
        {1000000,
         [&] {
             grid.show();
             // Focus moves between widgets of the active window, so without this the box would not
             // see the keyboard leave it.
             QApplication::setActiveWindow(&grid);
             tamano->setFocus();
             escribir("20");
             grid.MsFlexGrid->setFocus();
         },
         {"Con 1.000.000 de registros el tamaño mínimo de página es 31."}, 0},
        {1000000, [&] { escribir("31"); }, {}, 31},
        {65535, [&] { escribir("2"); },
         {"Con 65.535 registros el tamaño mínimo de página es 3."}, 0},
        {65534, [&] { escribir("2"); }, {}, 2},
        {65534, [&] { escribir("0"); },
         {menor, "Con 65.534 registros el tamaño mínimo de página es 2."}, 0},
        // The rows counted again outgrow the size in force.
        {1000000,
         [&] {
             auto *texto = parte<QLineEdit>("txtBuscar");
             // Finds 11 rows, N99999 and N999990 to N999999, few enough for a page size of 5 to be
             // accepted.
             texto->setText(QStringLiteral("N99999"));
             QTest::keyClick(texto, Qt::Key_Return);
             escribir("5");
             // F9 drops the search and counts the million rows again. Size 5 would need 200,000
             // pages, so the grid moves to 31.
             QTest::keyClick(grid.MsFlexGrid, Qt::Key_F9);
         },
         {"Con 1.000.000 de registros el tamaño mínimo de página es 31."}, 31},
    };
    for (const auto &caso : casos) {
        // The same grid serves all the cases, so query and page size are set again to undo what
        // the previous case left.
        grid.setPrimaryKey(QStringLiteral("ID"));
        grid.setSql(QStringLiteral("Select * from MUCHOS where ID <= %1").arg(caso.filas));
        grid.setPageSize(50);
        grid.LoadKqDBGrid();
        const QString etiqueta = etiquetaPagina();
        const QStringList filas = columna();
        // Statements and questions pile up over the cases. Both counts are taken after the load,
        // so the checks below see what the step alone caused.
        const qsizetype consultas = faults.executed().size();
        const qsizetype preguntas = dialogs.asked().size();
        // One answer for each expected message, queued before the step that raises them.
        for (qsizetype i = 0; i < caso.mensajes.size(); ++i)
            dialogs.answer(ui::AnswerOk);
        caso.paso();
        QStringList textos;
        for (const auto &pregunta : dialogs.asked().mid(preguntas)) {
            textos.append(pregunta.text);
            EXPECT_EQ(pregunta.title, QStringLiteral("Aviso al Usuario"));
        }
        EXPECT_EQ(textos, caso.mensajes) << caso.filas;
        if (caso.tamanoFinal == 0) {
            EXPECT_EQ(grid.PageSize(), 50) << caso.filas;
            EXPECT_EQ(tamano->currentText(), QStringLiteral("50")) << caso.filas;
            EXPECT_EQ(etiquetaPagina(), etiqueta) << caso.filas;
            EXPECT_EQ(columna(), filas) << caso.filas;
            // A refused size runs no statement at all: the check relies on the count already held
            // and comes before any reading.
            EXPECT_EQ(faults.executed().size(), consultas) << caso.filas;
        } else {
            // Whole division rounded up: (1,000,000 + 30) / 31 gives 32,259 pages.
            const int paginas = (caso.filas + caso.tamanoFinal - 1) / caso.tamanoFinal;
            EXPECT_EQ(grid.PageSize(), caso.tamanoFinal) << caso.filas;
            EXPECT_EQ(tamano->currentText(), QString::number(caso.tamanoFinal)) << caso.filas;
            EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 1 de %1").arg(paginas));
            EXPECT_EQ(columna().size(), caso.tamanoFinal) << caso.filas;
        }
    }
}

TEST_F(GridTest, HeaderClickCyclesTheOrderAndThePageQueryFollows)
{
    cargar(50);
    QHeaderView *header = grid.MsFlexGrid->horizontalHeader();
    // A point 4 pixels inside the first data column's header. It is worked out once and reused for
    // all the header clicks in this test.
    const QPoint nombre(header->sectionViewportPosition(1) + 4, 4);
    const QStringList orden = nombresOrdenados();

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nombre);
    // The order goes from 0, the query's own, to 1 ascending, to 2 descending, and back to 0.
    EXPECT_EQ(grid.OrdenSent(), 1);
    EXPECT_TRUE(ultimaConsultaPaginada().contains(
        QStringLiteral("Order by [Nombre_y_Apellido] Asc ")));
    EXPECT_EQ(columna().first(), orden.first());
    // Row 0 is the header row: the title of the ordering column is painted.
    EXPECT_EQ(grid.grilla().CellBackColor(0, 1), QColor(217, 246, 210));

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nombre);
    EXPECT_EQ(grid.OrdenSent(), 2);
    EXPECT_EQ(columna().first(), orden.last());
    pulsar("cmdUltimo");
    // The last page leaves out the 100 rows of the two pages before it. In descending order the
    // one row left is the first of the ascending list.
    EXPECT_TRUE(ultimaConsultaPaginada().contains(QStringLiteral("NOT IN (SELECT TOP 100 ")));
    EXPECT_EQ(columna(), QStringList({orden.first()}));

    // A page of one row takes a header click for a row click.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nombre);
    EXPECT_EQ(grid.OrdenSent(), 2);
    // Back to a page of several rows, where the same click counts as a header click again and
    // closes the cycle at 0.
    pulsar("cmdPrimero");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nombre);
    EXPECT_EQ(grid.OrdenSent(), 0);
    // With the cycle closed, the order is the one written in the base query, not a bracketed one
    // built from a header.
    EXPECT_EQ(grid.OrderBy().trimmed(), QStringLiteral("ORDER BY Nombre_y_Apellido"));

    // A click on the last data row is a row click, though its selection ends on the last row.
    QTableView *vista = grid.MsFlexGrid;
    const QModelIndex ultima = vista->model()->index(vista->model()->rowCount() - 1, 1);
    vista->scrollTo(ultima);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(ultima).center());
    // The grid counts its header as row 0 and the view does not, so the view's last index,
    // rowCount - 1, is grid row rowCount.
    EXPECT_EQ(grid.Row(), vista->model()->rowCount());
    EXPECT_EQ(grid.OrdenSent(), 0);
}

TEST_F(GridTest, AllPagesSearchesCombineAndRefreshClearsThem)
{
    cargar(50);
    auto *texto = parte<QLineEdit>("txtBuscar");
    // The apostrophe has to reach the statement as part of the text, not as the end of a literal.
    texto->setText(QStringLiteral("O'Br"));
    QTest::keyClick(texto, Qt::Key_Return);
    EXPECT_EQ(columna(), QStringList({"O'Brady, Luis", "O'Brien, Ana"}));
    EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 1 de 1"));
    // After a search the box goes back to its prompt, ready for a further one.
    EXPECT_EQ(texto->text(), QStringLiteral("Ingrese el texto a buscar..."));

    parte<QComboBox>("CboFiltroCampo")->setCurrentText(QStringLiteral("Nombre_y_Apellido"));
    texto->setText(QStringLiteral("ana"));
    QTest::keyClick(texto, Qt::Key_Return);
    // The second search narrows the first: O'Brady is gone because both conditions must hold, and
    // this one looks in the name column alone.
    EXPECT_EQ(columna(), QStringList({"O'Brien, Ana"}));

    QTest::keyClick(grid.MsFlexGrid, Qt::Key_F9);
    // F9 drops both searches, which brings back 101 rows on 3 pages.
    EXPECT_EQ(grid.UltimaPagina(), 3);
    EXPECT_EQ(columna().size(), 50);
}

// The base query's own row limit is left out of the pages, and so of the count: every row the
// label counts is reachable, with and without a search.
TEST_F(GridTest, ARowLimitedQueryCountsTheRowsItsPagesReach)
{
    cargar(50, QStringLiteral("SELECT TOP 20 Nombre_y_Apellido, Domicilio FROM MA_VINCULARI "
                              "with(nolock) ORDER BY Nombre_y_Apellido"));
    // TOP 20 would fit on one page; three pages show that the count ignores the limit just as the
    // pages do.
    EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 1 de 3"));
    pulsar("cmdUltimo");
    EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 3 de 3"));
    EXPECT_EQ(columna().last(), nombresOrdenados().last());

    auto *texto = parte<QLineEdit>("txtBuscar");
    texto->setText(QStringLiteral("Calle"));
    QTest::keyClick(texto, Qt::Key_Return);
    // Checks the number of pages and leaves open which page is shown. The limit must not return
    // once a search condition is added.
    EXPECT_TRUE(etiquetaPagina().endsWith(QStringLiteral(" de 3")))
        << etiquetaPagina().toStdString();
    pulsar("cmdUltimo");
    EXPECT_EQ(columna().last(), nombresOrdenados().last());
}

// The search text and the base query's own condition reach the page query as they were given,
// "where " inside them included.
TEST_F(GridTest, SearchesAndBaseConditionsHoldingWhereReachThePage)
{
    // "Nowhere else" holds "where " in the middle of a word, so a statement cut at the first such
    // text would break inside the search literal.
    tdb.exec(QStringLiteral("UPDATE MA_VINCULARI SET Domicilio = 'Nowhere else 5' WHERE "
                            "IdContacto = 7"));
    cargar(50);
    auto *texto = parte<QLineEdit>("txtBuscar");
    texto->setText(QStringLiteral("Nowhere else"));
    QTest::keyClick(texto, Qt::Key_Return);
    EXPECT_EQ(columna(2), QStringList({"Nowhere else 5"}));

    // The base condition has a subquery with a WHERE of its own, and both must survive whole. The
    // 60 rows make pages of 25, 25 and 10, so the last row number is 60.
    cargar(25, QStringLiteral("SELECT Nombre_y_Apellido, Localidad FROM MA_VINCULARI WHERE "
                              "IdContacto IN (SELECT IdContacto FROM MA_VINCULARI WHERE "
                              "IdContacto <= 60) ORDER BY Nombre_y_Apellido"));
    EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 1 de 3"));
    EXPECT_EQ(columna().size(), 25);
    pulsar("cmdUltimo");
    EXPECT_EQ(columna(0).last(), QStringLiteral("60"));
}

// A search that finds nothing, alone or after one that narrowed the list, brings the whole list
// back in the order the person chose by a header, with its key column, and asks nothing.
TEST_F(GridTest, ASearchFindingNothingBringsBackTheOrderedListWithItsKey)
{
    const char *columnas[] = {"Nombre_y_Apellido", "Domicilio", "Localidad", "Telefono",
                              "idContacto"};
    const QList<QStringList> busquedas = {{"zzz"}, {"Contacto 0", "zzz"}};
    for (const char *titulo : columnas) {
        for (const QStringList &textos : busquedas) {
            const std::string caso = std::string(titulo) + " / " + textos.join(u',').toStdString();
            // The previous round left the order at ascending. Without this reset the next header
            // click would move on to descending.
            grid.setOrdenSent(0);
            cargar(50);
            QHeaderView *header = grid.MsFlexGrid->horizontalHeader();
            // Looked up by title because the key column is in the list too, although it comes from
            // the primary key setting.
            const int c = grid.IndexColGrid(QString::fromLatin1(titulo));
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(c) + 4, 4));
            const QString orden = grid.OrderBy();
            // This order is the reference for the rest of the round, so it is checked first;
            // otherwise a click that missed would make the later comparisons pass for nothing.
            ASSERT_EQ(orden, QStringLiteral(" Order by [") + grid.grilla().TextMatrix(0, c)
                                 + QStringLiteral("] Asc ")) << caso;
            // Keys are kept as well as names: they show that the key column is still there
            // afterwards and that the rows come in the same sequence.
            const QStringList claves = columna(grid.IndexColGrid(QStringLiteral("idContacto")));
            const QStringList nombres = columna();
            auto *texto = parte<QLineEdit>("txtBuscar");
            for (const QString &t : textos) {
                texto->setText(t);
                QTest::keyClick(texto, Qt::Key_Return);
            }
            // No question may appear: neither a notice that nothing was found nor a failure from
            // the statements run on the way back.
            EXPECT_TRUE(dialogs.asked().isEmpty()) << caso;
            EXPECT_EQ(grid.OrderBy(), orden) << caso;
            EXPECT_EQ(grid.UltimaPagina(), 3) << caso;
            EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 1 de 3")) << caso;
            EXPECT_EQ(columna(), nombres) << caso;
            EXPECT_EQ(columna(grid.IndexColGrid(QStringLiteral("idContacto"))), claves) << caso;
            // The next page follows on in the same order.
            pulsar("cmdSiguiente");
            EXPECT_TRUE(ultimaConsultaPaginada().contains(orden)) << caso;
            EXPECT_EQ(columna().size(), 50) << caso;
        }
    }
}

TEST_F(GridTest, PageSearchPaintsMatchingCells)
{
    cargar(50);
    // With this setting a search looks through the page on screen and paints its matches instead
    // of narrowing the list.
    grid.setFind(1);
    auto *texto = parte<QLineEdit>("txtBuscar");
    texto->setText(QStringLiteral("córdoba"));
    QTest::keyClick(texto, Qt::Key_Return);
    EXPECT_EQ(grid.grilla().CellBackColor(1, 3), QColor(192, 232, 232));
    // An invalid colour means that the cell has none of its own: the match is painted cell by
    // cell, not along the row.
    EXPECT_FALSE(grid.grilla().CellBackColor(1, 1).isValid());
    // The number of pages is unchanged because no condition was added to the query.
    EXPECT_EQ(grid.UltimaPagina(), 3);
}

TEST_F(AgendaTest, DateSearchNeedsAValidDate)
{
    cargarAgenda(QStringLiteral("(1, 'Uno', '2024-02-01 00:00:00'), "
                                "(2, 'Dos', '2024-03-05 00:00:00')"),
                 50);
    EXPECT_EQ(columna(3), QStringList({"01/02/2024", "05/03/2024"}));

    auto *campo = parte<QComboBox>("CboFiltroCampo");
    campo->setCurrentText(QStringLiteral("Alta"));
    auto *texto = parte<QLineEdit>("txtBuscar");
    // Well formed, but February has no 31st, so checking the shape alone would let it through.
    texto->setText(QStringLiteral("31/02/2024"));
    dialogs.answer(ui::AnswerOk);
    QTest::keyClick(texto, Qt::Key_Return);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().at(0).text, QStringLiteral("Debe Ingresar un Formato de Fecha Válido."));
    // The refused text stays in the box to be corrected, unlike after a search that ran, and the
    // list keeps both its rows.
    EXPECT_EQ(texto->text(), QStringLiteral("31/02/2024"));
    EXPECT_EQ(grid.UltimaPagina(), 1);
    EXPECT_EQ(columna().size(), 2);
}

TEST_F(AgendaTest, ADateColumnOrdersAndSearchesByItsField)
{
    cargarAgenda(QStringLiteral("(1, 'Uno', '2024-02-01 00:00:00'), "
                                "(2, 'Dos', '2024-03-05 00:00:00'), "
                                "(3, 'Tres', '2023-12-31 00:00:00')"),
                 2);
    // The title has a trailing underscore because the column shown is the date turned into text.
    // Ordering must go back to the field's own name, Alta.
    ASSERT_EQ(grid.grilla().TextMatrix(0, 3), QStringLiteral("Alta_"));

    // Ordered by the date itself, over both pages, never falling back to the whole table.
    QHeaderView *header = grid.MsFlexGrid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(3) + 4, 4));
    EXPECT_EQ(grid.OrdenSent(), 1);
    EXPECT_TRUE(ultimaConsultaPaginada().contains(QStringLiteral("Order by [Alta] Asc")))
        << ultimaConsultaPaginada().toStdString();
    // The texts would sort by their day: 01/02/2024, 05/03/2024, 31/12/2023, that is Uno, Dos,
    // Tres. Sorted by date, Tres of 2023 comes first and Dos goes to the second page.
    EXPECT_EQ(columna(2), QStringList({"Tres", "Uno"}));
    pulsar("cmdUltimo");
    EXPECT_EQ(columna(2), QStringList({"Dos"}));

    // A day searched in every column finds its row.
    auto *texto = parte<QLineEdit>("txtBuscar");
    texto->setText(QStringLiteral("05/03/2024"));
    QTest::keyClick(texto, Qt::Key_Return);
    EXPECT_EQ(columna(2), QStringList({"Dos"}));
    EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 1 de 1"));
}

TEST_F(GridTest, JoinedQueriesLoadUnpagedWithoutChooserOrOrdering)
{
    // One account for one contact, so the inner join below gives a single row.
    tdb.exec(QStringLiteral("INSERT INTO MA_VINCULARI_CUENTAS VALUES (17, '1.1.01')"));
    for (const char *sql : {"select V.Nombre_y_Apellido, C.CUENTA from MA_VINCULARI V inner join "
                            "MA_VINCULARI_CUENTAS C on C.IDCONTACTO = V.IdContacto",
                            "select Localidad, count(*) as Cantidad from MA_VINCULARI group by "
                            "Localidad"}) {
        // A new grid for each query, so that neither inherits the columns, order or hidden buttons
        // of the other.
        KqDbGridA otra;
        otra.setPrimaryKey(QStringLiteral("idContacto"));
        otra.setSql(QString::fromUtf8(sql));
        // Asks for the column chooser, which the load must then turn off for queries like these.
        otra.setColumnas(true);
        otra.setPageSize(50);
        otra.LoadKqDBGrid();
        EXPECT_FALSE(otra.Columnas()) << sql;
        EXPECT_TRUE(otra.OcultarOrdenar());
        // isHidden is true when the button itself was hidden. Checking visibility would prove
        // nothing, because this grid is never shown.
        EXPECT_TRUE(otra.findChild<QPushButton *>(QStringLiteral("cmdColumnas"))->isHidden());
        // The header and one data row. The grouped query also gives one row, as all 101 contacts
        // share a town.
        EXPECT_EQ(otra.grilla().Rows(), 2) << sql;
        // The title of the second column tells which query ran, and so whether the account or the
        // count of 101 is expected.
        EXPECT_EQ(otra.grilla().TextMatrix(1, 2), otra.grilla().TextMatrix(0, 2) == u"CUENTA"
                                                      ? QStringLiteral("1.1.01")
                                                      : QStringLiteral("101"));
    }
}

TEST_F(GridTest, UnknownColumnInThePageQueryFallsBackToTheBaseQuery)
{
    // Saves a layout under the same form name, built from the program and its arguments, and the
    // same user that the grid looks up. Its column Borrada does not exist in the table.
    tdb.exec(QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, NOMBRE, VALOR) "
                            "VALUES ('") + layoutrow::formulario(exeName(),
                                         QCoreApplication::arguments().mid(1).join(u' '))
             + QStringLiteral("', 'VENTAS', '@KQDBGRID', '[Borrada]|idContacto')"));
    dialogs.answer(ui::AnswerIgnore);
    cargar(50);
    // The saved bars are read back as commas, which shows that the layout was applied before the
    // query failed.
    EXPECT_EQ(grid.CamposSel(), QStringLiteral("[Borrada],idContacto"));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked().at(0).text.contains(QStringLiteral("Borrada")));
    // The base query as it stands: every contact, its own columns.
    EXPECT_EQ(grid.grilla().TextMatrix(0, 1), QStringLiteral("Nombre_y_Apellido"));
    // All 101 rows come at once despite the page size of 50, because the fallback runs the base
    // query without paging.
    EXPECT_EQ(grid.grilla().Rows() - 1, 101);
}

// A grid handed its own database object reads only that one, and an unknown column in its page
// query reaches it as that object's failure, with the main connection closed.
TEST_F(GridTest, ReadsTheDatabaseObjectItIsHanded)
{
    DB_Dll propia;
    propia.setServidor(QStringLiteral("SRV01"));
    propia.setDBName(QStringLiteral("EMPRESA"));
    propia.setLogErr(folder.filePath(QStringLiteral("propia.log")));
    propia.OpenServerADODB(false, 3, tdb.connectionString(), false, false);
    propia.setUsuario(QStringLiteral("VENTAS"));
    // Closes the main connection before the grid gets its own object, so a read through the main
    // one could not go unnoticed.
    resetDbObject(db);
    grid.setBaseDatos(propia);
    cargar(50);
    EXPECT_EQ(paginasOfrecidas(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(columna().first(), nombresOrdenados().first());
    // Still closed after a full load: the grid has not opened it behind the scenes.
    EXPECT_FALSE(db.gOpenFlag);

    dialogs.answer(ui::AnswerIgnore);
    grid.setCamposSel(QStringLiteral("[Borrada], idContacto"));
    grid.CargarGrid();
    ASSERT_EQ(dialogs.asked().size(), 1);
    // The failure is recorded on the object handed over, and the grid still falls back to the
    // whole base query.
    EXPECT_EQ(propia.fallas(), 1);
    EXPECT_EQ(propia.ultimaFalla().nativeError, 207);
    EXPECT_EQ(grid.grilla().Rows() - 1, 101);
}

// A row count the database object could not get past is reported as the fill reports its
// own failure: the box names the database's failure (not a closed recordset), and Retry counts
// again and pages the rows that are there, wherever a count is asked for: the load, a refresh,
// and the whole list counted again after a search that found nothing.
TEST_F(GridTest, AFailedRowCountIsReportedAndCountedAgainOnRetry)
{
    struct Caso
    {
        const char *nombre;
        bool cargada;       // the list is loaded before the count that fails
        const char *tras;   // that count follows one holding this text
        std::function<void()> accion;
    };
    const auto buscar = [&](const QString &t) {
        auto *texto = parte<QLineEdit>("txtBuscar");
        texto->setText(t);
        QTest::keyClick(texto, Qt::Key_Return);
    };
    const Caso casos[] = {
        {"load", false, "", [&] { cargar(50); }},
        {"F9", true, "", [&] { QTest::keyClick(grid.MsFlexGrid, Qt::Key_F9); }},
        {"search finding nothing", true, "zzz", [&] { buscar(QStringLiteral("zzz")); }},
    };
    for (const Caso &caso : casos) {
        if (caso.cargada)
            cargar(50);
        const QString tras = QString::fromLatin1(caso.tras);
        // With no text to wait for, the first count fails. Otherwise failing waits until the text
        // has gone by.
        bool visto = tras.isEmpty();
        bool fallar = true;
        faults.onExecute([&](const QString &sql) {
            if (fallar && visto && sql.contains(QStringLiteral("COUNT(*)"), Qt::CaseInsensitive)) {
                // Disarmed at once, so that the count made on Retry can succeed.
                fallar = false;
                faults.failNextExecution(ado::Error{qint32(0x80004005),
                                                    QStringLiteral("la cuenta falló"),
                                                    QStringLiteral("SQL"),
                                                    QStringLiteral("HYT00"), 1205});
            }
            // Comes after the failure check on purpose. The search's own count holds "zzz" too and
            // must pass; the next count, of the whole list, is the one that fails.
            if (!tras.isEmpty() && sql.contains(tras))
                visto = true;
        });
        const qsizetype antes = dialogs.asked().size();
        // Two boxes appear for one failure: the database object's own, answered with Ignore, and
        // then the grid's, answered with Retry.
        dialogs.answer(ui::AnswerIgnore).answer(ui::AnswerRetry);
        caso.accion();
        // The hook refers to variables of this round, so it is removed before they go out of
        // scope.
        faults.onExecute({});
        const QList<ScriptedDialogs::Question> preguntas = dialogs.asked().mid(antes);
        ASSERT_EQ(preguntas.size(), 2) << caso.nombre;
        EXPECT_TRUE(preguntas.at(0).text.contains(QStringLiteral("la cuenta falló")))
            << caso.nombre;
        EXPECT_TRUE(preguntas.at(1).text.contains(QStringLiteral("la cuenta falló")))
            << caso.nombre << ": " << preguntas.at(1).text.toStdString();
        // Shows that a count was really made to fail; otherwise the round would have tested
        // nothing.
        EXPECT_FALSE(fallar) << caso.nombre;
        EXPECT_EQ(paginasOfrecidas(), QStringList({"1", "2", "3"})) << caso.nombre;
        EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 1 de 3")) << caso.nombre;
    }
}

TEST_F(GridTest, EmptyResultShowsHeadersOverOneRow)
{
    cargar(50, QStringLiteral("SELECT Nombre_y_Apellido, Localidad FROM MA_VINCULARI WHERE "
                              "IdContacto < 0"));
    // No rows still make one page, so the label never reads "de 0".
    EXPECT_EQ(etiquetaPagina(), QStringLiteral("Página 1 de 1"));
    EXPECT_EQ(grid.grilla().TextMatrix(0, 1), QStringLiteral("Nombre_y_Apellido"));
    // The header and one blank row, which the label below counts as 1.
    EXPECT_EQ(grid.grilla().Rows(), 2);
    EXPECT_EQ(parte<QLabel>("LblTotalReg")->text(), QStringLiteral("Total Reg: 1"));
}

} // namespace
