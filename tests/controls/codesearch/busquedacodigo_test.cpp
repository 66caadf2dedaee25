// The code-search box on a real database, driven as its host drives it.
#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/rt_busquedacodigo.h"
#include "database/databases.h"
#include "tests/support/dbdll/dbtest.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture that plays the host: a form holds a frame with one text box, and a hidden search box
// sits directly on the form. Tests feed keys through teclaEnHost, then read the visible rows with
// filas, the handed-back codes in elegidos, and the stored data with scalar.
class BusquedaTest : public ::testing::Test
{
protected:
    BusquedaTest()
    {
        form.resize(800, 600);
        frame = new QFrame(&form);
        frame->setGeometry(40, 30, 600, 400);
        edit = new QLineEdit(frame);
        edit->setGeometry(100, 60, 150, 21);
        // The Tag names what is searched. Tests overwrite it before a key to point the same text
        // box at another table or at the calendar.
        edit->setProperty("Tag", QStringLiteral("V_TA_Rubros"));
        box = new BusquedaCodigo(&form);
        box->hide();
        // The handler acts as the host does on a choice: it keeps the code and hides the box.
        // Without the hide, the next teclaEnHost would find the box open and only search again
        // instead of opening it.
        QObject::connect(box, &BusquedaCodigo::CodigoSeleccionado, [this] {
            elegidos << box->Codigo;
            box->hide();
        });
        form.show();
        gDB_Dll().gEsAdmin = false;
    }
    // gDB_Dll() is shared by the whole process, so a test that makes the user administrator must
    // not leave that set for the next one.
    ~BusquedaTest() override { gDB_Dll().gEsAdmin = false; }

    // The host's key-up: connection text, typed text, then the routine.
    void teclaEnHost(Qt::Key tecla, const QString &texto)
    {
        edit->setText(texto);
        box->CodigoAnt = texto;
        box->setGConnString(tdb.connectionString());
        box->Buscar = texto;
        // The routine takes the key as a number from codigoTeclaWindows, not as a Qt::Key value.
        int codigo = codigoTeclaWindows(tecla);
        ActivaBusquedaCodigo(box, edit, codigo, QStringLiteral("0"));
    }
    // Cuts each row at its first run of fifty blanks and keeps what stands before it, so
    // expectations name only the text a user reads. A row with no such run comes back whole.
    QStringList filas() const
    {
        QStringList r;
        for (int i = 0; i < box->LstBusqueda->count(); ++i)
            r << box->LstBusqueda->item(i)->text().section(QString(50, u' '), 0, 0);
        return r;
    }
    // Two accounts; a user who is not an administrator sees only the first.
    void cuentasConUnaReservada(const QString &vista, const QString &reservada)
    {
        tdb.exec("INSERT INTO MA_CUENTAS (CODIGO, Descripcion) VALUES ('1101', '" + vista
                 + "'), ('9901', '" + reservada + "')");
        tdb.exec("DROP VIEW SS_MA_CUENTAS");
        tdb.exec("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE CODIGO <> '9901'");
    }
    // Gives the first field of the first row, or an invalid QVariant when nothing matches. It
    // reads through the connection of tdb, while the box is given a connection text.
    QVariant scalar(const QString &sql)
    {
        ado::Recordset rs;
        rs.open(sql, tdb.connection());
        return rs.eof() ? QVariant() : rs.field(0).value();
    }

    TempProgramFolder folder;
    TestDatabase tdb;
    // Answers must be queued before the action that raises the dialog, because the test cannot
    // step in while the action runs. asked() keeps the texts and titles shown.
    ScriptedDialogs dialogs;
    QWidget form;
    // The three widget pointers own nothing: form deletes its children. A test may point edit at
    // another text box without freeing the first.
    QFrame *frame = nullptr;
    QLineEdit *edit = nullptr;
    BusquedaCodigo *box = nullptr;
    // One entry for each choice signal, in order. An escape adds "", so the size tells a cancelled
    // search from no signal at all.
    QStringList elegidos;
};

TEST_F(BusquedaTest, HostKeyOpensTheBoxOverTheTextBoxAndListsMatchesByDescription)
{
    // Descriptions run against the codes, R1 being "Rubro 999" and R120 "Rubro 880", so a list
    // sorted by code would fail below. Three digits throughout make text order equal number order.
    for (int i = 1; i <= 120; ++i)
        tdb.exec(QStringLiteral("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('R%1', 'Rubro %2')")
                     .arg(i).arg(1000 - i));
    tdb.exec("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('X1', 'Ferreteria')");
    teclaEnHost(Qt::Key_R, QStringLiteral("rubro"));

    ASSERT_TRUE(box->isVisible());
    // Text box at 100, 60 inside a frame at 40, 30: the frame's place counts, the form's does
    // not, 20 twips higher.
    EXPECT_EQ(box->pos(), QPoint(140, 90 - 1));
    // Sizes are in twips, 15 to the pixel: 3900 is 260 pixels, wider than the 150 of the text box,
    // and the height is ten times its 21 pixels.
    EXPECT_EQ(box->Width(), 3900);
    EXPECT_EQ(box->Height(), 10 * 21 * 15);
    EXPECT_EQ(box->Tabla(), "V_TA_Rubros");
    // Of 121 rows, 120 match "rubro" whatever the case, and the list stops at 100. In description
    // order that is 880 to 979, so 980 to 999 are cut off.
    EXPECT_EQ(box->LstBusqueda->count(), 100);
    EXPECT_EQ(filas().first(), "Rubro 880");
    EXPECT_EQ(filas().last(), "Rubro 979");
    EXPECT_EQ(edit->text(), "rubro");   // the host text is back as it was

    // A later key while the box is shown only searches again.
    teclaEnHost(Qt::Key_E, QStringLiteral("ferr"));
    EXPECT_EQ(filas(), QStringList({"Ferreteria"}));

    // Keys that do not open it, a Tag with its own look-up, a Tag outside the catalogue.
    box->hide();
    // The box was hidden first because a key reaching an open box takes the search path and would
    // prove nothing about opening.
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Left, Qt::Key_Escape}) {
        teclaEnHost(k, QStringLiteral("rubro"));
        EXPECT_TRUE(box->isHidden());
    }
    for (const char *tag : {" ZONA ", "REC", "NINGUNA"}) {
        edit->setProperty("Tag", QString::fromLatin1(tag));
        teclaEnHost(Qt::Key_F5, QStringLiteral("rubro"));
        EXPECT_TRUE(box->isHidden()) << tag;
        // The routine must leave the Tag exactly as the host set it, outer blanks included, since
        // the next key reads it again.
        EXPECT_EQ(edit->property("Tag").toString(), QString::fromLatin1(tag));
    }
}

TEST_F(BusquedaTest, BoxLandsOverATextBoxNestedDeeperThanFiveContainers)
{
    // A tab page inside a frame inside a scrolled panel inside a frame of the form.
    auto *scroll = new QScrollArea(frame);
    scroll->setGeometry(10, 20, 500, 350);
    auto *panel = new QWidget;
    panel->resize(700, 600);
    auto *marco = new QFrame(panel);
    marco->setGeometry(30, 40, 600, 500);
    auto *tabs = new QTabWidget(marco);
    tabs->setGeometry(15, 25, 500, 400);
    auto *pagina = new QWidget;
    tabs->addTab(pagina, QStringLiteral("Datos"));
    scroll->setWidget(panel);
    auto *hondo = new QLineEdit(pagina);
    hondo->setGeometry(70, 35, 150, 21);
    hondo->setProperty("Tag", QStringLiteral("V_TA_Rubros"));
    // Widgets added to a form already on screen stay hidden until shown, so the panel has to be
    // shown explicitly.
    scroll->show();
    // Scrolling moves the panel up 15 pixels inside its viewport. A position summed from the
    // geometries set above, without the scroll, would be wrong.
    scroll->verticalScrollBar()->setValue(15);
    // Pending layout events must run before measuring, as the tab widget places its page itself.
    QCoreApplication::processEvents();

    edit = hondo;
    teclaEnHost(Qt::Key_R, QStringLiteral("rubro"));
    ASSERT_TRUE(box->isVisible());
    // The expected place is asked of Qt because the height of the tab bar depends on the style. As
    // in the plain case, the box then sits one pixel higher.
    const QPoint sobre = hondo->mapTo(&form, QPoint(0, 0));
    EXPECT_EQ(box->pos(), QPoint(sobre.x(), sobre.y() - 1));
}

TEST_F(BusquedaTest, ListChoiceGivesTheWholeCodeAndEscapeGivesNothing)
{
    // Twenty characters, long enough to show that a code is not shortened on its way through the
    // list to Codigo.
    const QString largo = QStringLiteral("ABCDEFGHIJ0123456789");
    tdb.exec("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('" + largo + "', 'Bulones y tuercas')");
    tdb.exec("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('B2', 'Bisagras')");
    teclaEnHost(Qt::Key_B, QStringLiteral("bulo"));
    ASSERT_EQ(box->LstBusqueda->count(), 1);

    // Down in the text takes the first row and copies its description into the text. That change
    // must not start a search, or the list would be refilled under the selection.
    QTest::keyClick(box->TxtBusqueda, Qt::Key_Down);
    EXPECT_EQ(box->TxtBusqueda->text(), "Bulones y tuercas");
    EXPECT_EQ(box->LstBusqueda->count(), 1);   // copying the description searched nothing
    QTest::keyClick(box->LstBusqueda, Qt::Key_Return);
    ASSERT_EQ(elegidos.size(), 1);
    EXPECT_EQ(elegidos.last(), largo);

    teclaEnHost(Qt::Key_B, QStringLiteral("bisa"));
    QTest::keyClick(box->TxtBusqueda, Qt::Key_Escape);
    // Escape still raises the signal, so a host has to read an empty Codigo as no choice.
    ASSERT_EQ(elegidos.size(), 2);
    EXPECT_EQ(elegidos.last(), "");

    // Enter in the text while rows are listed hands back the typed text; with no row selected
    // the list gives "" rather than the last code.
    teclaEnHost(Qt::Key_B, QStringLiteral("bisa"));
    QTest::keyClick(box->TxtBusqueda, Qt::Key_Return);
    EXPECT_EQ(elegidos.last(), "bisa");
    teclaEnHost(Qt::Key_B, QStringLiteral("bisa"));
    // Called directly with rows listed but none current. Any leftover from the earlier choice,
    // such as the long code, would show here.
    box->ObtieneCodigo(false);
    EXPECT_EQ(elegidos.last(), "");
}

TEST_F(BusquedaTest, SearchTextWordsQuotesAndBackspaceInTheList)
{
    tdb.exec("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('1', 'JUAN CARLOS PEREZ')");
    tdb.exec("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('2', 'Pinturas D''Angelo')");
    tdb.exec("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('1234', 'Otros')");
    // The words need not stand side by side: "juan perez" finds the row with CARLOS between them,
    // in another case.
    teclaEnHost(Qt::Key_J, QStringLiteral("juan perez"));
    EXPECT_EQ(filas(), QStringList({"JUAN CARLOS PEREZ"}));
    // Setting the text is enough to search. The apostrophe must reach the database as data, or the
    // statement would break at it.
    box->TxtBusqueda->setText(QStringLiteral("d'ang"));
    EXPECT_EQ(filas(), QStringList({"Pinturas D'Angelo"}));
    box->TxtBusqueda->setText(QStringLiteral("1234"));
    // Backspace released in the list shortens the text, "1234" to "123", and searches again.
    // "Otros" holds no digits, so the row can only be found through its code 1234.
    QTest::keyRelease(box->LstBusqueda, Qt::Key_Backspace);
    EXPECT_EQ(box->TxtBusqueda->text(), "123");
    EXPECT_EQ(filas(), QStringList({"Otros"}));
    // An empty text clears the list instead of matching every row.
    box->TxtBusqueda->setText(QString());
    EXPECT_EQ(box->LstBusqueda->count(), 0);
}

TEST_F(BusquedaTest, DisableSwitchHoldsFromTheFirstKey)
{
    tdb.exec("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) "
             "VALUES ('DATOS', 'DeshabilitaBusquedaCodigo', 'si')");
    tdb.exec("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES ('1', 'Rubro')");
    teclaEnHost(Qt::Key_R, QStringLiteral("rub"));
    // The switch is kept in the database, so the connection has to be opened before it can be
    // obeyed. The box therefore stays hidden on the very first key with the connection already
    // open.
    EXPECT_TRUE(box->conexionAbierta());
    EXPECT_TRUE(box->DeshabilitarBCTodos);
    EXPECT_FALSE(box->DeshabilitarBCArticulos);
    EXPECT_TRUE(box->isHidden());
}

TEST_F(BusquedaTest, ArticleSwitchStopsOnlyTheArticleView)
{
    // The value is 'Si' here and 'si' in the general switch test, and both count as on.
    tdb.exec("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) "
             "VALUES ('DATOS', 'DeshabilitaBusquedaCodigoArt', 'Si')");
    tdb.exec("INSERT INTO MA_ARTICULOS (IDARTICULO, DESCRIPCION) VALUES ('A1', 'Tornillo')");
    box->setGConnString(tdb.connectionString());
    QString nombre = QStringLiteral("V_MA_ARTICULOS");
    EXPECT_FALSE(box->BusquedaDisponible(nombre));
    // The catalogue gives this name the condition "and SUSPENDIDO = 0". A refused name must not
    // leave it behind for a later search.
    EXPECT_TRUE(box->filtroTabla().isEmpty());
    nombre = QStringLiteral("MA_ARTICULOS");
    EXPECT_TRUE(box->BusquedaDisponible(nombre));
}

TEST_F(BusquedaTest, BlankConnectionTextOpensNothingAndTriesAgainLater)
{
    QString nombre = QStringLiteral("V_TA_Rubros");
    // A blank connection text is not a refusal: the name is still reported as available, but
    // nothing is opened and no dialog appears.
    EXPECT_TRUE(box->BusquedaDisponible(nombre));
    EXPECT_FALSE(box->conexionAbierta());
    EXPECT_TRUE(dialogs.asked().isEmpty());
    box->setConnString(tdb.connectionString());
    // Both setters fill the same text, so a host may use either one.
    EXPECT_EQ(box->gConnString(), tdb.connectionString());
    // The earlier blank attempt is not remembered as final. The next call opens the connection
    // once a text is there.
    EXPECT_TRUE(box->BusquedaDisponible(nombre));
    EXPECT_TRUE(box->conexionAbierta());
}

TEST_F(BusquedaTest, ConnectionFailureShowsTheBoxsOwnDialog)
{
    // The dialog is raised inside BusquedaDisponible, so its answer has to be waiting beforehand.
    dialogs.answer(ui::AnswerAbort);
    box->setGConnString(QStringLiteral("Provider=SQLOLEDB;Server=sqlite;UId=a;"));
    QString nombre = QStringLiteral("V_TA_Rubros");
    box->BusquedaDisponible(nombre);
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith("Ha ocurrido el Siguiente Error (5) "));
    EXPECT_TRUE(dialogs.asked()[0].title.endsWith(" Aviso al operador!!! "));
    EXPECT_FALSE(dialogs.asked()[0].title.contains(" - "));
    EXPECT_FALSE(box->conexionAbierta());
}

TEST_F(BusquedaTest, RestrictedTablesAreReadThroughTheirSynonymsUnlessAdministrator)
{
    cuentasConUnaReservada("Caja", "Caja reservada");
    edit->setProperty("Tag", QStringLiteral("MA_CUENTAS"));
    teclaEnHost(Qt::Key_C, QStringLiteral("caja"));
    EXPECT_EQ(filas(), QStringList({"Caja"}));

    // The right changes while the box is open and the next search already follows it, so it is
    // read for each search and not fixed on opening. Dropping one letter is what starts that
    // search.
    gDB_Dll().gEsAdmin = true;
    box->TxtBusqueda->setText(QStringLiteral("caj"));
    EXPECT_EQ(filas(), QStringList({"Caja", "Caja reservada"}));
}

TEST_F(BusquedaTest, TypedTextNeverChangesWhichTableIsRead)
{
    // Both descriptions contain the typed @Admin_, so only the restricted view can separate them.
    // If typed text could switch the table, '9901' would appear as a second row; if it were
    // altered before matching, no row would.
    cuentasConUnaReservada("Caja @Admin_ uno", "Caja @Admin_ dos");
    edit->setProperty("Tag", QStringLiteral("MA_CUENTAS"));
    teclaEnHost(Qt::Key_C, QStringLiteral("caja @Admin_"));
    EXPECT_EQ(filas(), QStringList({"Caja @Admin_ uno"}));
}

TEST_F(BusquedaTest, VehiclesMatchOnAnyOfTheirColumnsOrderedByPlate)
{
    tdb.exec("CREATE TABLE MA_VEHICULOS (PATENTE VARCHAR(10) COLLATE CI_AS, "
             "TIPO_VEHICULO VARCHAR(20) COLLATE CI_AS, MARCA VARCHAR(20) COLLATE CI_AS, "
             "MODELO VARCHAR(20) COLLATE CI_AS, TIPO VARCHAR(20) COLLATE CI_AS)");
    tdb.exec("INSERT INTO MA_VEHICULOS VALUES ('AB123CD', 'Camion', 'Ford', 'F-4000', 'Propio'),"
             "('AA001ZZ', 'Utilitario', 'Renault', 'Kangoo', 'Propio'),"
             "('AC999XX', 'Camion', 'Iveco', 'Daily', 'Tercero')");
    edit->setProperty("Tag", QStringLiteral("MA_VEHICULOS"));
    struct Caso
    {
        const char *texto;
        QStringList filas;
    };
    // Each text hits a different column: "camion" the TIPO_VEHICULO, "kango" the MODELO, "propio"
    // the TIPO and "ac999" the PATENTE. "propio" also proves the order, as AA001ZZ was inserted
    // after AB123CD but comes first.
    const Caso casos[] = {
        {"camion", {"AB123CD Camion Ford F-4000 Propio", "AC999XX Camion Iveco Daily Tercero"}},
        {"kango", {"AA001ZZ Utilitario Renault Kangoo Propio"}},
        {"propio", {"AA001ZZ Utilitario Renault Kangoo Propio",
                    "AB123CD Camion Ford F-4000 Propio"}},
        {"ac999", {"AC999XX Camion Iveco Daily Tercero"}},
    };
    // The first text opens the box and the later ones only search again, so each case also checks
    // that the previous rows are gone.
    for (const Caso &c : casos) {
        teclaEnHost(Qt::Key_C, QString::fromLatin1(c.texto));
        EXPECT_EQ(filas(), c.filas) << c.texto;
    }
    // The last case leaves one row. Its text joins five columns, yet the code handed back is the
    // plate alone.
    box->LstBusqueda->setCurrentRow(0);
    box->ObtieneCodigo(false);
    EXPECT_EQ(elegidos.last(), "AC999XX");
}

TEST_F(BusquedaTest, CustomersOfAUserBoundToASellerOnly)
{
    tdb.exec("INSERT INTO TA_USUARIOS (Nombre, Sistema, IdVendedor) VALUES ('ANA', 'S', '  2')");
    // Each row is kept out by one condition only: C1 has another seller, and C3 has the right
    // seller but is marked Dada_De_Baja below. C2 passes both.
    tdb.exec("INSERT INTO VT_CLIENTES (CODIGO, RAZON_SOCIAL, IDVENDEDOR) "
             "VALUES ('C1', 'Cliente uno', '  1'), ('C2', 'Cliente dos', '  2'), "
             "('C3', 'Cliente tres', '  2')");
    tdb.exec("UPDATE VT_CLIENTES SET Dada_De_Baja = 1 WHERE CODIGO = 'C3'");
    edit->setProperty("Tag", QStringLiteral("VT_CLIENTES"));
    // The user is stored as 'ANA'. Case and the trailing blank must not keep the box from finding
    // the seller.
    box->Usuario = QStringLiteral("ana ");
    teclaEnHost(Qt::Key_C, QStringLiteral("cliente"));
    // The seller keeps its leading blanks, because codes are stored right-aligned and '2' would
    // not equal '  2'.
    EXPECT_EQ(box->filtroTabla(), "and Dada_De_Baja = 0 and IDVENDEDOR = '  2'");
    EXPECT_EQ(filas(), QStringList({"Cliente dos"}));
}

TEST_F(BusquedaTest, DateTagShowsTheCalendarAndTypedDigitsFillTheMask)
{
    edit->setProperty("Tag", QStringLiteral("FECHA"));
    edit->resize(80, 21);
    teclaEnHost(Qt::Key_F5, QString());
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->modoCalendario());
    EXPECT_TRUE(box->LstBusqueda->isHidden());
    EXPECT_EQ(box->Width(), 2775);
    // The calendar has its own fixed size, 2775 twips or 185 pixels wide, however narrow the text
    // box is.
    EXPECT_EQ(box->Height(), 285 + 3255);
    EXPECT_EQ(box->TxtBusqueda->maxLength(), 10);
    EXPECT_EQ(box->CmbMes->count(), 12);
    EXPECT_EQ(box->CmbAnio->count(), 120);

    // Only digits are typed. The mask puts in the slashes, and month list and day button follow
    // the finished date.
    QTest::keyClicks(box->TxtBusqueda, QStringLiteral("12052024"));
    EXPECT_EQ(box->TxtBusqueda->text(), "12/05/2024");
    EXPECT_EQ(box->CmbMes->currentText(), "Mayo");
    // OptDia is indexed by cell, not by day, so IndCaption is needed to find the button that
    // carries a given number.
    EXPECT_TRUE(box->OptDia[box->IndCaption("12")]->isChecked());
    QTest::keyClick(box->TxtBusqueda, Qt::Key_Return);
    ASSERT_EQ(elegidos.size(), 1);
    EXPECT_EQ(elegidos.last(), "12/05/2024");
}

TEST_F(BusquedaTest, CalendarLaysOutMonthsAndWritesTheClickedDay)
{
    edit->setProperty("Tag", QStringLiteral("FECHA"));
    teclaEnHost(Qt::Key_F5, QStringLiteral("15/03/2024"));
    EXPECT_EQ(box->TxtBusqueda->text(), "15/03/2024");
    EXPECT_EQ(box->CmbMes->currentText(), "Marzo");
    EXPECT_EQ(box->CmbAnio->currentText(), "2024");
    // 1 March 2024 is a Friday: cell 5; the 31st falls on cell 35, a Sunday.
    EXPECT_EQ(box->OptDia[4]->text(), ".");
    EXPECT_FALSE(box->OptDia[4]->isEnabled());
    EXPECT_EQ(box->OptDia[5]->text(), "1");
    // Day n stands on cell 5 + n - 1, so 31 falls on 35. Cells divisible by 7 are Sundays and red,
    // while the weekday checked next is blue.
    EXPECT_EQ(box->OptDia[35]->text(), "31");
    EXPECT_TRUE(box->OptDia[35]->styleSheet().contains("#ff0000"));
    EXPECT_TRUE(box->OptDia[5]->styleSheet().contains("#0000ff"));
    EXPECT_TRUE(box->OptDia[box->IndCaption("15")]->isChecked());

    box->OptDia[box->IndCaption("5")]->click();
    // A clicked day is written with two digits but the month without a leading zero, so the text
    // differs in form from a typed date.
    EXPECT_EQ(box->TxtBusqueda->text(), "05/3/2024");

    box->CmbMes->setCurrentText(QStringLiteral("Febrero"));
    // Qt emits activated only for a user's choice, not for setCurrentText, so the test sends it.
    // Index 1 is February, counting from 0.
    Q_EMIT box->CmbMes->activated(1);
    EXPECT_EQ(box->OptDia[4]->text(), "1");   // 1 February 2024: a Thursday
    // The leap month fills cells 4 to 32, that is 4 + 29 - 1, and the next cell goes back to a
    // dot.
    EXPECT_EQ(box->OptDia[32]->text(), "29");
    EXPECT_EQ(box->OptDia[33]->text(), ".");
    // Changing the month only redraws the days. The text keeps the old date until a day is picked,
    // so no button may look chosen.
    EXPECT_EQ(box->TxtBusqueda->text(), "05/3/2024");
    for (QPushButton *dia : box->OptDia)
        EXPECT_FALSE(dia->isChecked());

    QTest::mouseDClick(box->OptDia[box->IndCaption("20")], Qt::LeftButton);
    ASSERT_FALSE(elegidos.isEmpty());
    EXPECT_EQ(elegidos.last(), "20/2/2024");
}

// Adds what a direct insert needs: two motives whose highest code is 12, and one input row to
// serve as the pattern for new ones.
class AltaTest : public BusquedaTest
{
protected:
    AltaTest()
    {
        edit->setProperty("Tag", QStringLiteral("V_TA_MotivoVta"));
        tdb.exec("INSERT INTO V_TA_MotivoVta VALUES ('   7', 'Venta contado')");
        tdb.exec("INSERT INTO V_TA_MotivoVta VALUES ('  12', 'Venta cta cte')");
        // Repuestos and the NULL in DFI_IVARI are there to be copied: the first must arrive
        // unchanged in the new rows, the second as an empty text.
        tdb.exec("INSERT INTO V_TA_Input_Ventas (IdMotivoVta, CondIva, Repuestos, DFI_IVARI) "
                 "VALUES ('   7', '   1', '4101', NULL)");
    }
    // The default condition is always true, so the WHERE stays valid when all rows are counted.
    int filasDe(const QString &tabla, const QString &where = "1 = 1")
    {
        return scalar("SELECT COUNT(*) FROM " + tabla + " WHERE " + where).toInt();
    }
};

TEST_F(AltaTest, NewMotiveGetsTheNextCodeAndItsEightInputRows)
{
    teclaEnHost(Qt::Key_D, QStringLiteral("Devolucion"));
    ASSERT_FALSE(box->imgMas->isHidden());
    EXPECT_EQ(box->LstBusqueda->count(), 0);
    dialogs.answer(ui::AnswerYes);
    QTest::keyClick(box->TxtBusqueda, Qt::Key_Return);

    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].text, "MotivoVta\r\nDesea dar de alta un registro nuevo?");
    // The highest code is 12, so the new one is 13, right-aligned to four characters.
    EXPECT_EQ(scalar("SELECT IDMotivoVta FROM V_TA_MotivoVta WHERE DESCRIPCION LIKE 'Dev%'"),
              "  13");
    // Ten letters and forty blanks: the description is stored filled up to fifty characters.
    EXPECT_EQ(scalar("SELECT DESCRIPCION FROM V_TA_MotivoVta WHERE IDMotivoVta = '  13'")
                  .toString(),
              "Devolucion" + QString(40, u' '));
    EXPECT_EQ(filasDe("V_TA_Input_Ventas", "IdMotivoVta = '  13'"), 8);
    // The pattern row has CondIva 1, yet its values also reach the row for CondIva 8.
    EXPECT_EQ(filasDe("V_TA_Input_Ventas", "IdMotivoVta = '  13' AND Repuestos = '4101' "
                                           "AND DFI_IVARI = '' AND CondIva = '   8'"),
              1);
    // The host receives the code trimmed, while the text in the box keeps the aligned form that
    // was stored.
    ASSERT_EQ(elegidos, QStringList({"13"}));
    EXPECT_EQ(box->TxtBusqueda->text(), "  13");
}

TEST_F(AltaTest, NearDuplicateDescriptionIsRefused)
{
    // Trimmed and without its comma, the text equals the description of motive 7.
    teclaEnHost(Qt::Key_V, QStringLiteral("  Venta, contado "));
    dialogs.answer(ui::AnswerOk);
    // The click inserts without the yes or no question that Enter asks, so the refusal is the only
    // dialog.
    box->imgMas_Click();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].text,
              "El detalle ingresado ya existe, seleccionelo de la lista");
    EXPECT_EQ(filasDe("V_TA_MotivoVta"), 2);
    EXPECT_TRUE(elegidos.isEmpty());
}

TEST_F(AltaTest, DuplicateTestReadsTheRowsTheUserCannotSee)
{
    // A deposit hidden from this user already carries the description, and holds the
    // highest number.
    tdb.exec("INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion) VALUES ('   1', 'Central'),"
             "('   9', 'Reservado')");
    tdb.exec("DROP VIEW SS_V_TA_DEPOSITO");
    tdb.exec("CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO "
             "WHERE IdDeposito <> '   9'");
    edit->setProperty("Tag", QStringLiteral("V_TA_Deposito"));
    teclaEnHost(Qt::Key_R, QStringLiteral("Reservado"));
    EXPECT_EQ(box->LstBusqueda->count(), 0);
    dialogs.answer(ui::AnswerOk);
    box->imgMas_Click();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].text,
              "El detalle ingresado ya existe, seleccionelo de la lista");
    EXPECT_EQ(filasDe("V_TA_DEPOSITO"), 2);

    teclaEnHost(Qt::Key_N, QStringLiteral("Norte"));
    box->imgMas_Click();
    // The hidden deposit 9 counts for the numbering; from the visible rows alone the code would be
    // 2. The single entry also shows that the refused insert raised no choice.
    EXPECT_EQ(elegidos, QStringList({"10"}));
}

TEST_F(AltaTest, FailingInputRowsLeaveNothingAndRaiseNoChoice)
{
    // An input row already stands where the fifth new one goes.
    tdb.exec("INSERT INTO V_TA_Input_Ventas (IdMotivoVta, CondIva) VALUES ('  13', '   5')");
    teclaEnHost(Qt::Key_D, QStringLiteral("Devolucion"));
    dialogs.answer(ui::AnswerOk);
    box->imgMas_Click();
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_TRUE(dialogs.asked()[0].text.startsWith(
        "ERROR EN EL ALTA DIRECTA, UTILICE LA OPCION DEL MENÚ CORRESPONDIENTE.\r\n"
        "V_TA_MotivoVtaINSERT INTO V_TA_MotivoVta"));
    // The motive itself and the four input rows before the clash must be undone together. What
    // remains are the two motives, the pattern row and the planted row.
    EXPECT_EQ(filasDe("V_TA_MotivoVta"), 2);
    EXPECT_EQ(filasDe("V_TA_Input_Ventas"), 2);
    EXPECT_TRUE(elegidos.isEmpty());
    // The text keeps what was typed, not the code that failed, so the user can go on from there.
    EXPECT_EQ(box->TxtBusqueda->text(), "Devolucion");
}

TEST_F(AltaTest, EnterAsksOnlyForLongerTextsAndNoHandsTheTextBack)
{
    teclaEnHost(Qt::Key_Z, QStringLiteral("zz"));
    // Two letters with no match go straight back to the host without a question. The single dialog
    // counted below belongs to the five-letter text.
    QTest::keyClick(box->TxtBusqueda, Qt::Key_Return);
    EXPECT_EQ(elegidos.last(), "zz");
    teclaEnHost(Qt::Key_Z, QStringLiteral("zzzzz"));
    dialogs.answer(ui::AnswerNo);
    QTest::keyClick(box->TxtBusqueda, Qt::Key_Return);
    EXPECT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(elegidos.last(), "zzzzz");
    EXPECT_EQ(filasDe("V_TA_MotivoVta"), 2);
}

TEST_F(AltaTest, InsertOfferedOnlyToUsersWithTheTask)
{
    box->Usuario = QStringLiteral("PEPE");
    teclaEnHost(Qt::Key_D, QStringLiteral("Dev"));
    EXPECT_TRUE(box->imgMas->isHidden());
    tdb.exec("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('PEPE', 'D010301')");
    // The box is still open from the first key, so the right is looked up again with each search
    // and a newly granted task counts at once.
    teclaEnHost(Qt::Key_D, QStringLiteral("Dev"));
    EXPECT_FALSE(box->imgMas->isHidden());
}

TEST_F(AltaTest, NumberingCountsEveryAllDigitCode)
{
    edit->setProperty("Tag", QStringLiteral("V_TA_Rubros"));
    tdb.exec("INSERT INTO V_TA_Rubros (IDRubro, DESCRIPCION) VALUES (' 999', 'Uno'), ('1000', 'Dos'), ('AB', 'Tres')");
    teclaEnHost(Qt::Key_C, QStringLiteral("Cuatro"));
    box->imgMas_Click();
    // 'AB' is skipped and 1000 is taken as a number above 999, which gives 1001.
    EXPECT_EQ(elegidos, QStringList({"1001"}));
    EXPECT_EQ(scalar("SELECT DESCRIPCION FROM V_TA_Rubros WHERE IDRubro = '1001'")
                  .toString()
                  .trimmed(),
              "Cuatro");
}

} // namespace
