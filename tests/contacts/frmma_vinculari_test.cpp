#include "tests/contacts/contactostest.h"

#include "contacts/codesearchport.h"
#include "controls/commandbar/utilkep.h"
#include "platform/ui/fieldtable.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QToolBar>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <utility>

namespace {

class FormContacto : public ContactosTest
{
protected:
    frmMA_VINCULARI &form = formContacto();

    void enter(int caja)
    {
        int codigo = 13;
        form.TxtFields_KeyDown(caja, codigo, 0);
    }
    void escribe(int caja, const QString &texto)
    {
        form.ponerTexto(caja, texto);
        enter(caja);
    }
    QStringList listadas() const
    {
        QStringList codigos;
        for (int i = 0; i < form.LstClientes->topLevelItemCount(); ++i)
            codigos.append(form.LstClientes->topLevelItem(i)->text(0));
        return codigos;
    }
    void agregaCuenta(const QString &codigo)
    {
        eligeEnLista(codigo, 1);
        form.Toolbar2->findChild<QAction *>(QStringLiteral("AGREGAR"))->trigger();
    }

    // Contact 3, named Juan and linked to C0001, typed in; the server refuses every link's
    // insert until the trigger sin_enlaces is dropped.
    void contactoConEnlaceRechazado()
    {
        form.ponerTexto(0, QStringLiteral("3"));
        enter(0);
        agregaCuenta(QStringLiteral("C0001"));
        form.ponerTexto(1, QStringLiteral("Juan"));
        tdb.exec(QStringLiteral("CREATE TRIGGER sin_enlaces BEFORE INSERT ON "
                                "MA_VINCULARI_CUENTAS BEGIN SELECT RAISE(ABORT, 'sin enlaces'); "
                                "END"));
    }
};

} // namespace

TEST_F(FormContacto, AFirstContactIsSavedWithItsLinksAndReplicatedWhole)
{
    form.UtilKep1_click(QStringLiteral("NUEVO"));
    EXPECT_EQ(form.texto(0), u"1");
    enter(0);
    EXPECT_TRUE(form.modoNuevo());
    agregaCuenta(QStringLiteral("C0001"));
    agregaCuenta(QStringLiteral("O'B1"));
    escribe(1, QStringLiteral("Ana D'Elía"));
    escribe(5, QStringLiteral("b"));
    // The province box holds the code as the province table stores it.
    EXPECT_EQ(form.texto(5), u"   B");
    EXPECT_EQ(form.lblDetalle[0]->text(), u"Buenos Aires");
    form.ChkFields[0]->setChecked(true);
    form.ChkFields[2]->setChecked(true);

    // F2 in a box reaches the command bar through the form.
    form.show();
    QApplication::setActiveWindow(&form);
    form.txtFields[1]->setFocus();
    QTest::keyClick(form.txtFields[1], Qt::Key_F2);

    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_EQ(enMain(QStringLiteral("SELECT IdContacto, Nombre_y_Apellido, Provincia, CuentaRel, "
                                    "mailPGCB, mailOC, mailOT FROM MA_VINCULARI")),
              QStringList{QStringLiteral("1|Ana D'Elía|   B|O'B1|true|false|true")});
    EXPECT_EQ(enMain(QStringLiteral("SELECT IDCONTACTO, CUENTA FROM MA_VINCULARI_CUENTAS "
                                    "ORDER BY CUENTA")),
              (QStringList{QStringLiteral("1|C0001"), QStringLiteral("1|O'B1")}));
    EXPECT_EQ(enGrupo(QStringLiteral("SELECT IdContacto, Nombre_y_Apellido, CuentaRel, mailPGCB "
                                     "FROM MA_VINCULARI")),
              QStringList{QStringLiteral("1|Ana D'Elía|O'B1|true")});
    EXPECT_EQ(enGrupo(QStringLiteral("SELECT IDCONTACTO, CUENTA FROM MA_VINCULARI_CUENTAS "
                                     "ORDER BY CUENTA")),
              (QStringList{QStringLiteral("1|C0001"), QStringLiteral("1|O'B1")}));
    // Ready for the next contact.
    EXPECT_TRUE(form.texto(0).isEmpty());
    EXPECT_TRUE(form.texto(1).isEmpty());
    EXPECT_EQ(form.LstClientes->topLevelItemCount(), 0);
    EXPECT_FALSE(form.modoNuevo());
    EXPECT_FALSE(form.txtFields[1]->isEnabled());
}

TEST_F(FormContacto, RequiredBoxesAndUnknownCodesStopTheSave)
{
    const struct
    {
        int caja;
        const char *texto;
        const char *mensaje;
    } casos[] = {
        {0, "", "Ingrese un codigo"},
        {1, "", "Debe informar un nombre"},
        {5, "Z", "El valor ingresado es incorrecto"},
    };
    for (const auto &caso : casos) {
        form.ponerTexto(0, QStringLiteral("7"));
        enter(0);
        form.ponerTexto(1, QStringLiteral("Nombre"));
        form.ponerTexto(caso.caja, QString::fromLatin1(caso.texto));
        dialogs.answer(ui::AnswerOk);
        form.UtilKep1_click(QStringLiteral("GRABAR"));
        ASSERT_FALSE(dialogs.asked().isEmpty());
        EXPECT_EQ(dialogs.asked().last().text, QString::fromLatin1(caso.mensaje)) << caso.caja;
        EXPECT_EQ(dialogs.asked().last().title, u"Aviso al operador...");
        EXPECT_TRUE(form.hayError());
        EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 0) << caso.caja;
        form.Inicializa();
    }
}

TEST_F(FormContacto, ANumberTakenMeanwhileIsNotOverwrittenAndTheNextOneIsProposed)
{
    contacto(4, QStringLiteral("Previo"));
    form.UtilKep1_click(QStringLiteral("NUEVO"));
    ASSERT_EQ(form.texto(0), u"5");
    enter(0);
    form.ponerTexto(1, QStringLiteral("Nuevo"));
    contacto(5, QStringLiteral("De otro usuario"));

    dialogs.answer(ui::AnswerOk);
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(dialogs.asked().last().title, u"Clave Duplicada");
    EXPECT_EQ(form.texto(0), u"6");
    EXPECT_EQ(form.texto(1), u"Nuevo");
    EXPECT_EQ(enMain(QStringLiteral("SELECT Nombre_y_Apellido FROM MA_VINCULARI WHERE "
                                    "IdContacto = 5")),
              QStringList{QStringLiteral("De otro usuario")});

    form.UtilKep1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(enMain(QStringLiteral("SELECT Nombre_y_Apellido FROM MA_VINCULARI WHERE "
                                    "IdContacto = 6")),
              QStringList{QStringLiteral("Nuevo")});
}

TEST_F(FormContacto, AFailedLinkWriteKeepsTheFormAndWritesNothing)
{
    contactoConEnlaceRechazado();
    dialogs.answer(ui::AnswerAbort);
    form.UtilKep1_click(QStringLiteral("GRABAR"));

    EXPECT_TRUE(form.hayError());
    EXPECT_EQ(form.texto(1), u"Juan");
    EXPECT_EQ(listadas(), QStringList{QStringLiteral("C0001")});
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 0);
    EXPECT_TRUE(enGrupo(QStringLiteral("SELECT * FROM MA_VINCULARI")).isEmpty());

    tdb.exec(QStringLiteral("DROP TRIGGER sin_enlaces"));
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(enMain(QStringLiteral("SELECT IdContacto, CuentaRel FROM MA_VINCULARI")),
              QStringList{QStringLiteral("3|C0001")});
}

// The save's error is answered Retry once its cause has been taken away.
class ReintentaSinCausa : public ScriptedDialogs
{
public:
    explicit ReintentaSinCausa(std::function<void()> quitaCausa)
        : m_quitaCausa(std::move(quitaCausa))
    {
        answer(ui::AnswerRetry);
    }
    int messageBox(const QString &text, int style, const QString &title) override
    {
        if (m_quitaCausa)
            std::exchange(m_quitaCausa, nullptr)();
        return ScriptedDialogs::messageBox(text, style, title);
    }

private:
    std::function<void()> m_quitaCausa;
};

TEST_F(FormContacto, RetryAfterAFailedSaveWritesOnceAndReadiesTheForm)
{
    contactoConEnlaceRechazado();
    {
        ReintentaSinCausa reintento([&] { tdb.exec(QStringLiteral("DROP TRIGGER sin_enlaces")); });
        form.UtilKep1_click(QStringLiteral("GRABAR"));
        EXPECT_EQ(reintento.asked().size(), 1);
    }
    ui::installDialogs(&dialogs);

    EXPECT_FALSE(form.hayError());
    EXPECT_TRUE(form.texto(1).isEmpty());
    EXPECT_EQ(enMain(QStringLiteral("SELECT IdContacto, CuentaRel FROM MA_VINCULARI")),
              QStringList{QStringLiteral("3|C0001")});
    EXPECT_EQ(enMain(QStringLiteral("SELECT IDCONTACTO, CUENTA FROM MA_VINCULARI_CUENTAS")),
              QStringList{QStringLiteral("3|C0001")});
    EXPECT_EQ(enGrupo(QStringLiteral("SELECT IdContacto FROM MA_VINCULARI")),
              QStringList{QStringLiteral("3")});
}

TEST_F(FormContacto, AChangeMadeMeanwhileByAnotherConnectionIsNotOverwritten)
{
    contacto(2, QStringLiteral("Jorge"));
    form.abrirContacto(QStringLiteral("2"));
    form.ponerTexto(7, QStringLiteral("111"));
    tdb.exec(QStringLiteral("UPDATE MA_VINCULARI SET Telefono = '999' WHERE IdContacto = 2"));

    dialogs.answer(ui::AnswerOk);
    form.UtilKep1_click(QStringLiteral("GRABAR"));

    // Told in the program's words, with nothing to retry: saving again meets the same change.
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().at(0).text,
              QStringLiteral("Otro usuario modificó este contacto; vuelva a cargarlo. Lo escrito "
                             "queda en el formulario."));
    EXPECT_EQ(dialogs.asked().at(0).style & 0xF, ui::OkOnly);
    EXPECT_TRUE(form.hayError());
    EXPECT_EQ(form.texto(7), u"111");
    EXPECT_EQ(form.texto(1), u"Jorge");
    EXPECT_EQ(enMain(QStringLiteral("SELECT Telefono FROM MA_VINCULARI WHERE IdContacto = 2")),
              QStringList{QStringLiteral("999")});
    EXPECT_TRUE(enGrupo(QStringLiteral("SELECT * FROM MA_VINCULARI")).isEmpty());
}

// A save of an existing contact whose link was refused after its row was written: the rollback
// leaves the form's row as stored, so Retry, or a later Grabar, saves what was typed.
TEST_F(FormContacto, AfterARolledBackSaveTheTypedChangeCanStillBeSaved)
{
    contacto(2, QStringLiteral("Jorge"));
    contacto(5, QStringLiteral("Marta"));
    const auto rechazaEnlaces = [&] {
        tdb.exec(QStringLiteral("CREATE TRIGGER sin_enlaces BEFORE INSERT ON "
                                "MA_VINCULARI_CUENTAS BEGIN SELECT RAISE(ABORT, 'sin enlaces'); "
                                "END"));
    };
    const auto quitaRechazo = [&] { tdb.exec(QStringLiteral("DROP TRIGGER sin_enlaces")); };
    const QString telefonos =
        QStringLiteral("SELECT IdContacto, Telefono, CuentaRel FROM MA_VINCULARI");

    form.abrirContacto(QStringLiteral("2"));
    agregaCuenta(QStringLiteral("C0001"));
    form.ponerTexto(7, QStringLiteral("222"));
    rechazaEnlaces();
    dialogs.answer(ui::AnswerAbort);
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    EXPECT_TRUE(form.hayError());
    EXPECT_EQ(enMain(telefonos), (QStringList{QStringLiteral("2|555|NULL"),
                                              QStringLiteral("5|555|NULL")}));
    quitaRechazo();
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    EXPECT_FALSE(form.hayError());
    EXPECT_EQ(dialogs.asked().size(), 1);

    form.abrirContacto(QStringLiteral("5"));
    agregaCuenta(QStringLiteral("C0001"));
    form.ponerTexto(7, QStringLiteral("500"));
    rechazaEnlaces();
    {
        ReintentaSinCausa reintento(quitaRechazo);
        form.UtilKep1_click(QStringLiteral("GRABAR"));
        EXPECT_EQ(reintento.asked().size(), 1);
    }
    ui::installDialogs(&dialogs);
    EXPECT_FALSE(form.hayError());
    EXPECT_EQ(enMain(telefonos), (QStringList{QStringLiteral("2|222|C0001"),
                                              QStringLiteral("5|500|C0001")}));
}

// The loaded contact deleted by another user meanwhile: the save asks before creating it
// again, and keeps the form as typed when told not to.
TEST_F(FormContacto, AContactDeletedElsewhereIsCreatedAgainOnlyWhenAsked)
{
    contacto(2, QStringLiteral("Jorge"));
    form.abrirContacto(QStringLiteral("2"));
    form.ponerTexto(7, QStringLiteral("222"));
    tdb.exec(QStringLiteral("DELETE FROM MA_VINCULARI WHERE IdContacto = 2"));

    dialogs.answer(ui::AnswerNo);
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    ASSERT_EQ(dialogs.asked().size(), 1);
    EXPECT_EQ(dialogs.asked().at(0).text,
              QStringLiteral("El contacto 2 fue borrado por otro usuario. ¿Desea crearlo "
                             "nuevamente con los datos del formulario?"));
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 0);
    EXPECT_TRUE(form.hayError());
    EXPECT_EQ(form.texto(1), u"Jorge");
    EXPECT_EQ(form.texto(7), u"222");

    dialogs.answer(ui::AnswerYes);
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(enMain(QStringLiteral("SELECT IdContacto, Nombre_y_Apellido, Telefono FROM "
                                    "MA_VINCULARI")),
              QStringList{QStringLiteral("2|Jorge|222")});
}

// The account a contact was filed under was deleted elsewhere: the hidden box does not stop
// the save, which files the contact under its listed link.
TEST_F(FormContacto, AnAccountDeletedElsewhereDoesNotStopTheSave)
{
    contacto(2, QStringLiteral("Jorge"), QString(), QStringLiteral("Z0009"));
    enlace(2, QStringLiteral("C0001"));
    form.abrirContacto(QStringLiteral("2"));
    form.ponerTexto(7, QStringLiteral("4321"));
    form.UtilKep1_click(QStringLiteral("GRABAR"));

    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_FALSE(form.hayError());
    EXPECT_EQ(enMain(QStringLiteral("SELECT Telefono, CuentaRel FROM MA_VINCULARI")),
              QStringList{QStringLiteral("4321|C0001")});
}

TEST_F(FormContacto, DeleteRemovesTheLoadedContactHereAndInTheReplica)
{
    contacto(2, QStringLiteral("Jorge"));
    contacto(3, QStringLiteral("Lucia"));
    enlace(2, QStringLiteral("C0001"));
    form.abrirContacto(QStringLiteral("2"));
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    ASSERT_EQ(enGrupo(QStringLiteral("SELECT IdContacto FROM MA_VINCULARI")),
              QStringList{QStringLiteral("2")});

    form.abrirContacto(QStringLiteral("2"));
    // Box 0 changed without Enter: the loaded contact is the one deleted.
    form.ponerTexto(0, QStringLiteral("3"));
    dialogs.answer(ui::AnswerYes);
    form.UtilKep1_click(QStringLiteral("BORRAR"));

    EXPECT_EQ(dialogs.asked().last().text, u"Confirma la baja de este registro?");
    EXPECT_EQ(enMain(QStringLiteral("SELECT IdContacto FROM MA_VINCULARI")),
              QStringList{QStringLiteral("3")});
    EXPECT_TRUE(enGrupo(QStringLiteral("SELECT IdContacto FROM MA_VINCULARI")).isEmpty());
    // The links stay, but a new contact never gets the number they carry.
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI_CUENTAS")), 1);
    tdb.exec(QStringLiteral("DELETE FROM MA_VINCULARI WHERE IdContacto = 3"));
    enlace(9, QStringLiteral("P0001"));
    form.UtilKep1_click(QStringLiteral("NUEVO"));
    EXPECT_EQ(form.texto(0), u"10");
    enter(0);
    EXPECT_EQ(form.LstClientes->topLevelItemCount(), 0);
}

TEST_F(FormContacto, DeleteOfAContactNeverSavedWritesNothing)
{
    contacto(3, QStringLiteral("Lucia"));
    form.ponerTexto(0, QStringLiteral("8"));
    enter(0);
    form.ponerTexto(0, QStringLiteral("3"));
    dialogs.answer(ui::AnswerYes);
    form.UtilKep1_click(QStringLiteral("BORRAR"));
    EXPECT_EQ(count(QStringLiteral("MA_VINCULARI")), 1);
}

TEST_F(FormContacto, LinksWithQuotesAreListedRemovedAndReplicatedExactly)
{
    contacto(2, QStringLiteral("Jorge"), QString(), QStringLiteral("O''B1"));
    enlace(2, QStringLiteral("O'B1"));
    enlace(2, QStringLiteral("C0001"));
    form.abrirContacto(QStringLiteral("2"));
    EXPECT_EQ(listadas(), (QStringList{QStringLiteral("O'B1"), QStringLiteral("C0001")}));

    form.UtilKep1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(enGrupo(QStringLiteral("SELECT CUENTA FROM MA_VINCULARI_CUENTAS ORDER BY CUENTA")),
              (QStringList{QStringLiteral("C0001"), QStringLiteral("O'B1")}));

    form.abrirContacto(QStringLiteral("2"));
    form.LstClientes->setCurrentItem(form.LstClientes->topLevelItem(0));
    dialogs.answer(ui::AnswerYes);
    form.Toolbar2->findChild<QAction *>(QStringLiteral("QUITAR"))->trigger();
    EXPECT_EQ(dialogs.asked().last().text,
              u"¿Realmente desea eliminar el contacto Libreria O'Brien...?");
    EXPECT_EQ(listadas(), QStringList{QStringLiteral("C0001")});
    EXPECT_EQ(enGrupo(QStringLiteral("SELECT CUENTA FROM MA_VINCULARI_CUENTAS")),
              QStringList{QStringLiteral("C0001")});
}

// After QUITAR the contact is filed under what a save would file it under: the last link
// left, or none; here and in the replica. A save afterwards finds the row as it now stands.
TEST_F(FormContacto, RemovingALinkFilesTheContactUnderTheLinksLeft)
{
    contacto(2, QStringLiteral("Jorge"));
    enlace(2, QStringLiteral("C0001"));
    enlace(2, QStringLiteral("P0001"));
    form.abrirContacto(QStringLiteral("2"));
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    const QString cuentaRel = QStringLiteral("SELECT CuentaRel FROM MA_VINCULARI");
    ASSERT_EQ(enMain(cuentaRel), QStringList{QStringLiteral("P0001")});

    form.abrirContacto(QStringLiteral("2"));
    const auto quitar = [&](const QString &codigo) {
        const auto filas = form.LstClientes->findItems(codigo, Qt::MatchExactly, 0);
        ASSERT_EQ(filas.size(), 1) << codigo.toStdString();
        form.LstClientes->setCurrentItem(filas.first());
        dialogs.answer(ui::AnswerYes);
        form.Toolbar2->findChild<QAction *>(QStringLiteral("QUITAR"))->trigger();
    };
    quitar(QStringLiteral("P0001"));
    EXPECT_EQ(enMain(cuentaRel), QStringList{QStringLiteral("C0001")});
    EXPECT_EQ(enGrupo(cuentaRel), QStringList{QStringLiteral("C0001")});
    quitar(QStringLiteral("C0001"));
    EXPECT_EQ(enMain(cuentaRel), QStringList{QStringLiteral("NULL")});
    EXPECT_EQ(enGrupo(cuentaRel), QStringList{QStringLiteral("NULL")});

    form.ponerTexto(1, QStringLiteral("Jorge Luis"));
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    EXPECT_EQ(dialogs.asked().size(), 2);
    EXPECT_FALSE(form.hayError());
    EXPECT_EQ(enMain(QStringLiteral("SELECT Nombre_y_Apellido, CuentaRel FROM MA_VINCULARI")),
              QStringList{QStringLiteral("Jorge Luis|NULL")});
}

TEST_F(FormContacto, AFailedRemovalIsReportedAndNotReplicated)
{
    contacto(2, QStringLiteral("Jorge"));
    enlace(2, QStringLiteral("C0001"));
    form.abrirContacto(QStringLiteral("2"));
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    form.abrirContacto(QStringLiteral("2"));
    form.LstClientes->setCurrentItem(form.LstClientes->topLevelItem(0));
    tdb.exec(QStringLiteral("CREATE TRIGGER sin_bajas BEFORE DELETE ON MA_VINCULARI_CUENTAS "
                            "BEGIN SELECT RAISE(ABORT, 'sin bajas'); END"));
    dialogs.answer(ui::AnswerYes).answer(ui::AnswerOk);
    form.Toolbar2->findChild<QAction *>(QStringLiteral("QUITAR"))->trigger();

    EXPECT_EQ(dialogs.asked().size(), 2);
    EXPECT_EQ(listadas(), QStringList{QStringLiteral("C0001")});
    EXPECT_EQ(enGrupo(QStringLiteral("SELECT CUENTA FROM MA_VINCULARI_CUENTAS")),
              QStringList{QStringLiteral("C0001")});
}

namespace {

// Stands in for the code-search box: records what the form hands it.
class BusquedaDePrueba : public CodeSearchPort
{
public:
    void setConnString(const QString &) override {}
    void setBuscar(const QString &t) override { buscar = t; }
    void setCodigoAnt(const QString &) override {}
    void setUsuario(const QString &u) override { usuario = u; }
    QString Codigo() const override { return codigo; }
    QString TextoIngresado() const override { return QString(); }
    bool Visible() const override { return visible; }
    void setVisible(bool v) override { visible = v; }
    void ActivaBusquedaCodigo(QLineEdit *host, int &KeyCode, const QString &) override
    {
        if (!fieldtable::tag(host).isEmpty() && KeyCode >= '0')
            visible = true;
    }

    QString buscar, usuario, codigo;
    bool visible = false;
};

} // namespace

TEST_F(FormContacto, TheCodeSearchBoxChecksAsTheUserAndFillsTheBox)
{
    delete &form;
    BusquedaDePrueba *busqueda = nullptr;
    setCodeSearchFactory([&](QWidget *) {
        auto b = std::make_unique<BusquedaDePrueba>();
        busqueda = b.get();
        return b;
    });
    frmMA_VINCULARI &nuevo = formContacto();
    setCodeSearchFactory(nullptr);
    ASSERT_NE(busqueda, nullptr);
    nuevo.show();
    nuevo.ponerTexto(0, QStringLiteral("4"));
    int enter = 13;
    nuevo.TxtFields_KeyDown(0, enter, 0);
    QTest::mouseClick(nuevo.txtFields[5], Qt::LeftButton);
    QTest::keyClick(nuevo.txtFields[5], Qt::Key_C);

    EXPECT_EQ(busqueda->usuario, u"DEMO");
    EXPECT_EQ(busqueda->buscar, u"c");
    ASSERT_TRUE(busqueda->visible);
    busqueda->codigo = QStringLiteral("c ");
    busqueda->CodigoSeleccionado();
    EXPECT_EQ(nuevo.texto(5), u"   C");
    EXPECT_EQ(nuevo.lblDetalle[0]->text(), u"Capital Federal");
    EXPECT_FALSE(busqueda->visible);
}

// A key pressed in the code box with Ctrl, Alt or Meta held, as X11 reports it (the modifier's
// press without its own flag, each later event with the flags held before it): no search
// opens, whichever of the two keys is let go first; Ctrl+A selects the box's text, so what is
// typed next replaces it.
TEST_F(FormContacto, AKeyPressedWithAModifierHeldOpensNoSearchWhicheverIsReleasedFirst)
{
    delete &form;
    BusquedaDePrueba *busqueda = nullptr;
    setCodeSearchFactory([&](QWidget *) {
        auto b = std::make_unique<BusquedaDePrueba>();
        busqueda = b.get();
        return b;
    });
    frmMA_VINCULARI &nuevo = formContacto();
    setCodeSearchFactory(nullptr);
    nuevo.show();
    QApplication::setActiveWindow(&nuevo);
    auto *codigo = qobject_cast<QLineEdit *>(nuevo.txtFields[0]);
    codigo->setFocus();
    const struct
    {
        Qt::Key tecla;
        Qt::KeyboardModifier flag;
        bool teclaPrimero;   // A let go before the modifier
    } casos[] = {
        {Qt::Key_Alt, Qt::AltModifier, true},      {Qt::Key_Alt, Qt::AltModifier, false},
        {Qt::Key_Meta, Qt::MetaModifier, true},    {Qt::Key_Meta, Qt::MetaModifier, false},
        {Qt::Key_Control, Qt::ControlModifier, true},
        {Qt::Key_Control, Qt::ControlModifier, false},
    };
    for (const auto &c : casos) {
        const QString caso = QKeySequence(c.tecla).toString()
            + (c.teclaPrimero ? QStringLiteral(", A let go first") : QStringLiteral(", A last"));
        codigo->setText(QStringLiteral("23"));
        codigo->setCursorPosition(2);
        QTest::keyPress(codigo, c.tecla, Qt::NoModifier);
        QTest::keyPress(codigo, Qt::Key_A, c.flag);
        if (c.teclaPrimero) {
            QTest::keyRelease(codigo, Qt::Key_A, c.flag);
            QTest::keyRelease(codigo, c.tecla, c.flag);
        } else {
            QTest::keyRelease(codigo, c.tecla, c.flag);
            QTest::keyRelease(codigo, Qt::Key_A, Qt::NoModifier);
        }
        EXPECT_FALSE(busqueda->visible) << caso.toStdString();
        if (c.tecla == Qt::Key_Control) {
            EXPECT_EQ(codigo->selectedText(), u"23") << caso.toStdString();
        }
        QTest::keyClicks(codigo, QStringLiteral("47"));
        EXPECT_TRUE(busqueda->visible) << caso.toStdString();
        if (c.tecla == Qt::Key_Control) {
            EXPECT_EQ(nuevo.texto(0), u"47") << caso.toStdString();
            EXPECT_EQ(busqueda->buscar, u"47") << caso.toStdString();
        }
        busqueda->visible = false;
    }
}

TEST_F(FormContacto, RangeCheckTakesTheFirstRangeThatHoldsTheAccount)
{
    EXPECT_FALSE(form.ValidaRangoVistas(QStringLiteral("C0001"), QStringLiteral("CLIENTES")));
    tdb.exec(QStringLiteral("INSERT INTO TA_RANGOS_DATOS_ADIC ([CUENTA-Desde], [CUENTA-Hasta], "
                            "Vista) VALUES ('C0000', 'C9999', 'Clientes'), "
                            "('C0000', 'D9999', 'Otros'), ('P0000', NULL, 'Proveedores')"));
    const struct
    {
        const char *cuenta;
        const char *vista;
        bool esperado;
    } casos[] = {
        {" c0001 ", "clientes ", true},
        {"C0001", "Otros", false},
        {"D0001", "Otros", true},
        {"P9", "PROVEEDORES", true},
        {"A1", "Clientes", false},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(form.ValidaRangoVistas(QString::fromLatin1(caso.cuenta),
                                         QString::fromLatin1(caso.vista)),
                  caso.esperado)
            << caso.cuenta;
}

// Each box takes no more characters than its column holds, so a long name is cut as it is
// typed and the save goes through.
TEST_F(FormContacto, BoxesTakeNoMoreThanTheirColumnsHold)
{
    const struct
    {
        const char *campo;
        int largo;
    } casos[] = {{"Nombre_y_Apellido", 100}, {"Localidad", 50}, {"C_Postal", 10},
                 {"Provincia", 4},           {"NroDocumento", 13}, {"email", 100},
                 {"Cargo", 50},              {"CuentaRel", 15}};
    for (const auto &caso : casos) {
        const auto *caja = qobject_cast<QLineEdit *>(
            form.txtFields.value(form.IndiceCampo(QString::fromLatin1(caso.campo))));
        ASSERT_NE(caja, nullptr) << caso.campo;
        EXPECT_EQ(caja->maxLength(), caso.largo) << caso.campo;
    }

    form.show();
    QApplication::setActiveWindow(&form);
    form.ponerTexto(0, QStringLiteral("8"));
    enter(0);
    form.txtFields[1]->setFocus();
    QTest::keyClicks(form.txtFields[1], QString(120, u'n'));
    form.txtFields[3]->setFocus();
    QTest::keyClicks(form.txtFields[3], QString(60, u'l'));
    form.UtilKep1_click(QStringLiteral("GRABAR"));
    EXPECT_TRUE(dialogs.asked().isEmpty());
    EXPECT_EQ(enMain(QStringLiteral("SELECT LEN(Nombre_y_Apellido), LEN(Localidad) "
                                    "FROM MA_VINCULARI")),
              QStringList{QStringLiteral("100|50")});
}

// A box disabled by the reset after a save looks disabled, also the one that had the focus.
TEST_F(FormContacto, BoxesDisabledAfterASaveLookDisabled)
{
    form.show();
    QApplication::setActiveWindow(&form);
    const auto fondo = [](QWidget *caja) {
        return caja->grab().toImage().pixelColor(caja->width() - 4, caja->height() / 2);
    };
    form.ponerTexto(0, QStringLiteral("9"));
    enter(0);
    form.ponerTexto(1, QStringLiteral("Nombre"));
    form.txtFields[2]->setFocus();
    form.txtFields[1]->setFocus();
    const QColor habilitada = fondo(form.txtFields[2]);
    EXPECT_EQ(habilitada, QColor(Qt::white));

    QTest::keyClick(form.txtFields[1], Qt::Key_F2);
    ASSERT_EQ(count(QStringLiteral("MA_VINCULARI")), 1);
    for (const int i : {1, 2, 7, 14}) {
        ASSERT_FALSE(form.txtFields[i]->isEnabled()) << i;
        EXPECT_NE(fondo(form.txtFields[i]), habilitada) << i;
    }
}
