#include "tests/contacts/contactostest.h"

#include "contacts/contactlookup.h"
#include "contacts/frmprincipalvinculari.h"
#include "controls/grid/gridmodel.h"
#include "controls/grid/kqdbgrida.h"
#include "maps/frmmapa.h"
#include "platform/shell/shell.h"
#include "tests/support/openrecorder.h"
#include "tests/support/scopedenv.h"
#include "maps/frmmapa_seam.h"
#include "controls/grid/printpreview_seam.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

namespace {

// Seven contacts, listed in the order of their numbers (the list orders by name).
class ListaContactos : public ContactosTest
{
protected:
    ListaContactos()
    {
        const char *correos[] = {"uno@x.com", "", "tres@x.com", "", "cinco@x.com", "seis@x.com",
                                 ""};
        const char *cuentas[] = {"C0001", "", "O'B1", "P0001", "", "C0001", ""};
        for (int i = 1; i <= 7; ++i)
            contacto(i, QStringLiteral("Contacto %1").arg(i), QString::fromLatin1(correos[i - 1]),
                     QString::fromLatin1(cuentas[i - 1]).replace(u'\'', QStringLiteral("''")));
        lista = std::make_unique<FrmPrincipalVinculari>();
        lista->resize(900, 700);
        lista->show();
        QApplication::setActiveWindow(lista.get());
    }

    QTableView *vista() const { return lista->KqDbGridA1->MsFlexGrid; }
    int columnaClave() const { return lista->IndexCol(QStringLiteral("idContacto")); }
    // The grid row of a contact.
    int fila(int id) const
    {
        const GridModel &m = lista->KqDbGridA1->grilla();
        for (int r = 1; r < m.Rows(); ++r) {
            if (m.TextMatrix(r, columnaClave()).trimmed() == QString::number(id))
                return r;
        }
        return -1;
    }
    QPoint centro(int id) const
    {
        const QModelIndex celda = vista()->model()->index(fila(id) - 1, 1);
        vista()->scrollTo(celda);
        return vista()->visualRect(celda).center();
    }
    // Which key events of the modifier the grid itself sees around the click: both, none
    // (held down while the keyboard was elsewhere), or only its press (let go elsewhere).
    enum Teclas { Ambas, Ninguna, SoloPresion };
    // A click on a contact's row, with Shift or Ctrl held down around it, as X11 reports it:
    // the press of the modifier key does not carry its own modifier, the click and the
    // release do.
    void clic(int id, Qt::KeyboardModifier tecla = Qt::NoModifier, Teclas teclas = Ambas)
    {
        const Qt::Key k = tecla == Qt::ShiftModifier ? Qt::Key_Shift : Qt::Key_Control;
        if (tecla != Qt::NoModifier && teclas != Ninguna)
            QTest::keyPress(vista(), k, Qt::NoModifier);
        QTest::mouseClick(vista()->viewport(), Qt::LeftButton, tecla, centro(id));
        if (tecla != Qt::NoModifier && teclas == Ambas)
            QTest::keyRelease(vista(), k, tecla);
    }
    QStringList marcadas() const
    {
        QStringList claves;
        for (const QString &c : lista->clavesMarcadas())
            claves.append(c.trimmed());
        return claves;
    }
    void comando(const char *clave)
    {
        lista->comando(QString::fromLatin1(clave));
    }

    std::unique_ptr<FrmPrincipalVinculari> lista;
};

} // namespace

TEST_F(ListaContactos, ClicksMarkRowsAsTheModifiersSay)
{
    ASSERT_EQ(lista->KqDbGridA1->grilla().Rows(), 8);
    const auto N = Qt::NoModifier;
    const auto C = Qt::ControlModifier;
    const auto S = Qt::ShiftModifier;
    struct Clic
    {
        int id;
        Qt::KeyboardModifier tecla;
        Teclas teclas = Ambas;
    };
    const struct
    {
        QList<Clic> clics;
        QStringList esperadas;
    } casos[] = {
        {{{2, N}}, {"2"}},
        {{{2, N}, {4, N}}, {"4"}},
        {{{2, N}, {4, C}}, {"2", "4"}},
        {{{2, N}, {4, C}, {2, C}}, {"4"}},
        {{{2, N}, {4, C}, {3, N}}, {"3"}},
        {{{2, N}, {5, S}}, {"2", "3", "4", "5"}},
        {{{5, N}, {2, S}}, {"2", "3", "4", "5"}},
        {{{2, N}, {4, S}, {6, S}}, {"4", "5", "6"}},
        {{{1, N}, {3, C}, {5, S}}, {"3", "4", "5"}},
        // The click's own modifiers decide, whatever key events the grid saw.
        {{{2, N}, {4, C, Ninguna}}, {"2", "4"}},
        {{{2, N}, {5, S, Ninguna}}, {"2", "3", "4", "5"}},
        {{{2, N}, {4, C, SoloPresion}, {3, N}}, {"3"}},
    };
    int n = 0;
    for (const auto &caso : casos) {
        for (const Clic &c : caso.clics)
            clic(c.id, c.tecla, c.teclas);
        EXPECT_EQ(marcadas(), caso.esperadas) << "case " << n;
        // Reading the marks leaves the current row where the last click put it.
        EXPECT_EQ(lista->KqDbGridA1->Row(), fila(caso.clics.last().id)) << "case " << n;
        ++n;
    }
}

// A page fill marks no row itself: the marks still listed after F9 or a new page stay the
// person's, and a page of rows nobody marked shows none.
TEST_F(ListaContactos, PageFillsKeepThePersonsMarksAndMarkNothingElse)
{
    clic(2);
    clic(4, Qt::ControlModifier);
    vista()->setFocus();
    QTest::keyClick(vista(), Qt::Key_F9);
    EXPECT_EQ(marcadas(), (QStringList{"2", "4"}));

    auto *tamano = lista->KqDbGridA1->findChild<QComboBox *>(QStringLiteral("CboRegistros"));
    tamano->lineEdit()->clear();
    QTest::keyClicks(tamano->lineEdit(), QStringLiteral("3"));
    QTest::keyClick(tamano->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(marcadas(), QStringList{"2"});
    lista->KqDbGridA1->findChild<QPushButton *>(QStringLiteral("cmdSiguiente"))->click();
    EXPECT_EQ(fila(4), 1);
    EXPECT_EQ(marcadas(), QStringList());
    lista->KqDbGridA1->findChild<QPushButton *>(QStringLiteral("cmdAnterior"))->click();
    EXPECT_EQ(marcadas(), QStringList());
}

// Every road that refills, reorders or searches the list keeps the marks of the keys it still
// lists and marks nothing the person did not mark: the grid's own moves of its current cell are
// no row change of the person's.
TEST_F(ListaContactos, EveryRoadKeepsTheListedMarksAndMarksNothingElse)
{
    // The towns run against the names, so an order by town turns the list over.
    tdb.exec(QStringLiteral("UPDATE MA_VINCULARI SET Localidad = 'Pueblo ' || (8 - IdContacto)"));
    printpreview::setVisor([](QTextDocument &, QWidget *) {});
    KqDbGridA *g = nullptr;
    const auto boton = [&](const char *nombre) {
        QTest::mouseClick(g->findChild<QAbstractButton *>(QString::fromLatin1(nombre)),
                          Qt::LeftButton);
    };
    const auto herramienta = [&](const char *barra, const char *clave) {
        auto *b = g->findChild<QToolBar *>(QString::fromLatin1(barra));
        for (QAction *a : b->actions()) {
            if (a->objectName() == QLatin1String(clave))
                QTest::mouseClick(b->widgetForAction(a), Qt::LeftButton);
        }
    };
    const auto buscar = [&](const char *texto) {
        auto *caja = g->findChild<QLineEdit *>(QStringLiteral("txtBuscar"));
        caja->setFocus();
        QTest::keyClicks(caja, QString::fromLatin1(texto));
        QTest::keyClick(caja, Qt::Key_Return);
    };
    const auto tamano = [&](const char *n) {
        auto *caja = g->findChild<QComboBox *>(QStringLiteral("CboRegistros"));
        caja->lineEdit()->clear();
        QTest::keyClicks(caja->lineEdit(), QString::fromLatin1(n));
        QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
    };
    const auto encabezado = [&](const char *titulo) {
        QHeaderView *h = vista()->horizontalHeader();
        const int c = lista->IndexCol(QString::fromLatin1(titulo));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + 4, 4));
    };
    const auto F9 = [&] {
        vista()->setFocus();
        QTest::keyClick(vista(), Qt::Key_F9);
    };
    const struct
    {
        const char *camino;
        std::function<void()> antes;
        QList<int> marcas;           // the first clicked, the rest with Ctrl
        std::function<void()> paso;
        QStringList esperadas;
    } casos[] = {
        {"header click", {}, {2, 4}, [&] { encabezado("Localidad"); }, {"4", "2"}},
        {"header click twice", {}, {2, 4},
         [&] { encabezado("Localidad"); encabezado("Localidad"); }, {"2", "4"}},
        {"sort button", {}, {2, 4}, [&] { boton("ImgOrdenDesc"); }, {"4", "2"}},
        {"search", {}, {2, 4}, [&] { buscar("Contacto 2"); }, {"2"}},
        {"search finding nothing", {}, {2, 4}, [&] { buscar("zzz"); }, {"2", "4"}},
        {"search cleared", {}, {2, 4}, [&] { buscar("Contacto 2"); F9(); }, {"2"}},
        {"search on the page", [&] { g->setFind(1); }, {2, 4},
         [&] { buscar("Contacto 7"); }, {"2", "4"}},
        {"F9", {}, {2, 4}, F9, {"2", "4"}},
        {"page size", {}, {2, 4}, [&] { tamano("3"); }, {"2"}},
        {"next page", [&] { tamano("3"); }, {2, 3}, [&] { boton("cmdSiguiente"); }, {}},
        {"next and back", [&] { tamano("3"); }, {2, 3},
         [&] { boton("cmdSiguiente"); boton("cmdAnterior"); }, {}},
        {"last page", [&] { tamano("3"); }, {2}, [&] { boton("cmdUltimo"); }, {}},
        {"first page", [&] { tamano("3"); boton("cmdSiguiente"); }, {5},
         [&] { boton("cmdPrimero"); }, {}},
        {"column chooser", {}, {2, 4}, [&] { boton("cmdColumnas"); boton("cmdTodos"); },
         {"2", "4"}},
        {"preview", {}, {2, 4}, [&] { herramienta("Toolbar1", "ViSTAPREVIA"); }, {"2", "4"}},
    };
    for (const auto &caso : casos) {
        lista = std::make_unique<FrmPrincipalVinculari>();
        lista->resize(900, 700);
        lista->show();
        QApplication::setActiveWindow(lista.get());
        g = lista->KqDbGridA1;
        if (caso.antes)
            caso.antes();
        for (int i = 0; i < caso.marcas.size(); ++i)
            clic(caso.marcas[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        caso.paso();
        EXPECT_EQ(marcadas(), caso.esperadas) << caso.camino;
    }
    printpreview::setVisor(nullptr);
}

TEST_F(ListaContactos, MailAddressesTheMarkedContacts)
{
    tdb.exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES "
                            "('DATOS', 'email_de', ' ventas@x.com ')"));
    QStringList envio;
    contactos::setAbrirEnvio([&](const QString &de, const QString &para) { envio = {de, para}; });

    clic(1);
    clic(2, Qt::ControlModifier);
    clic(3, Qt::ControlModifier);
    comando("MAIL");
    EXPECT_EQ(envio, (QStringList{QStringLiteral("ventas@x.com"),
                                  QStringLiteral("uno@x.com;tres@x.com")}));

    tdb.exec(QStringLiteral("INSERT INTO TA_USUARIOS (Nombre, Sistema, Password, email_usuario) "
                            "VALUES ('DEMO', 'VORN', '', 'demo@x.com')"));
    sesion().correo = leeCorreoUsuario(gDB_Dll(), gUsuarioActivo);
    clic(4);
    comando("mail");
    EXPECT_EQ(envio, (QStringList{QStringLiteral("demo@x.com"), QString()}));
}

TEST_F(ListaContactos, MapHandsOverTheAccountsOfTheMarkedContacts)
{
    QList<QStringList> llamadas;
    contactos::setMostrarMapa([&](const QStringList &cuentas) { llamadas.append(cuentas); });
    clic(2);
    clic(4, Qt::ShiftModifier);
    comando("Mapa");
    ASSERT_EQ(llamadas.size(), 1);
    EXPECT_EQ(llamadas.first(), (QStringList{QStringLiteral("O'B1"), QStringLiteral("P0001")}));
}

TEST_F(ListaContactos, MapCommandOpensTheMapWindowWithTheAccounts)
{
    // The program's wiring: the map window adds each account, shows itself and opens its page.
    contactos::setMostrarMapa(FrmMapa::mapaDeCuentas);
    setInicioMapa([] {});
    OpenRecorder abiertos;
    QTemporaryDir datos;
    const ScopedEnv datosUsuario("XDG_DATA_HOME", datos.path().toUtf8());
    tdb.exec(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, Calle, Numero, Localidad) "
                            "VALUES ('O''B1', 'Mitre', '7', 'Tigre'), "
                            "('P0001', 'Belgrano', '1', 'Pilar')"));
    writeAll(QDir(tdb.folder()).filePath(QStringLiteral("Modelo01.html")),
             "<script>\r\n//<<>>\r\n</script>\r\n");
    clic(2);
    clic(4, Qt::ShiftModifier);
    comando("MAPA");
    ASSERT_TRUE(FrmMapa::cargada());
    FrmMapa &mapa = FrmMapa::instancia();
    EXPECT_TRUE(mapa.isVisible());
    ASSERT_EQ(mapa.lvwDB->topLevelItemCount(), 2);
    EXPECT_EQ(mapa.lvwDB->topLevelItem(0)->text(0), QStringLiteral("Distribuidora"));
    EXPECT_EQ(mapa.lvwDB->topLevelItem(1)->text(0), QStringLiteral("Libreria O'Brien"));
    const QString pagina = QDir(shell::userDataFolder()).filePath(QStringLiteral("GMaps.html"));
    EXPECT_EQ(abiertos.targets(), QStringList{pagina});
    EXPECT_TRUE(readAll(pagina).contains(
        "MostrarDireccion('Mitre 7 Tigre','Mitre 7 Tigre  <BR>Libreria O\\'Brien', '2');"));
    delete &mapa;
    setInicioMapa(nullptr);
}

TEST_F(ListaContactos, DoubleClickAndEnterOpenTheCurrentContact)
{
    tdb.exec(QStringLiteral("UPDATE MA_VINCULARI SET mailOC = 1 WHERE IdContacto = 3"));
    enlace(3, QStringLiteral("O'B1"));
    clic(3);
    Q_EMIT lista->KqDbGridA1->MsFlexGridDblClick();
    ASSERT_TRUE(formContactoExiste());
    frmMA_VINCULARI &form = formContacto();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.DesdePlanilla);
    EXPECT_EQ(form.texto(0), u"3");
    EXPECT_EQ(form.texto(1), u"Contacto 3");
    EXPECT_FALSE(form.ChkFields[0]->isChecked());
    EXPECT_TRUE(form.ChkFields[1]->isChecked());
    ASSERT_EQ(form.LstClientes->topLevelItemCount(), 1);
    EXPECT_EQ(form.LstClientes->topLevelItem(0)->text(0), u"O'B1");

    form.ponerTexto(7, QStringLiteral("4321-0000"));
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(enMain(QStringLiteral("SELECT Telefono FROM MA_VINCULARI WHERE IdContacto = 3")),
              QStringList{QStringLiteral("4321-0000")});

    clic(5);
    vista()->setFocus();
    QTest::keyClick(vista(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(form.texto(1), u"Contacto 5");
}

TEST(ListaDestinatarios, JoinsTheAddressesAndDropsTheGaps)
{
    const struct
    {
        QStringList direcciones;
        const char *esperado;
    } casos[] = {
        {{"a", "", "b"}, "a;b"},
        {{"a"}, "a"},
        {{"", ""}, ""},
        {{}, ""},
        {{"", "", "", "", "", "", "", "a", "", "b", ""}, "a;b;"},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(contactos::listaDestinatarios(caso.direcciones),
                  QString::fromLatin1(caso.esperado))
            << caso.esperado;
}

TEST_F(ListaContactos, LocalityNormalisationForMapAddresses)
{
    const struct
    {
        const char *localidad, *provincia, *localidadFinal, *provinciaFinal;
    } casos[] = {
        {"CAPITAL FEDERAL", "", "Capital Federal", "Argentina"},
        {"Rosario", "ZZZ", "Rosario", "Buenos Aires, Argentina"},
        {"La Plata", "B", "La Plata", "Buenos Aires"},
        {"Quilmes", "", "Quilmes", "Buenos Aires"},
    };
    for (const auto &caso : casos) {
        QString localidad = QString::fromLatin1(caso.localidad);
        QString provincia = QString::fromLatin1(caso.provincia);
        lista->ValidaLocalidad(localidad, provincia);
        EXPECT_EQ(localidad, QString::fromLatin1(caso.localidadFinal));
        EXPECT_EQ(provincia, QString::fromLatin1(caso.provinciaFinal)) << caso.localidad;
    }
}
